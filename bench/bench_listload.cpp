// The main window's list views, Find and the search box on a large database,
// measured beside the yardstick (reading and decoding every drink name) in
// the same run. 2,000 ingredients, 4 recipe lines a drink; the number of
// drinks is --drinks=N (default 100,000). Run it at 10,000 and 100,000 to see
// how each grows.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Forms.h"
#include "Lib.h"
#include "ListBox.h"
#include "MainWindowRegistration.h"
#include "MsgBox.h"
#include "SyntheticDb.h"
#include "WindowBench.h"
#include "frmFind.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "ui_frmMain.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>


namespace {
int gDrinks = 100000;

frmMain& mainWindow() {
    static frmMain* main = [] {
        frmSplash::Start();  // the start-up load itself is the first list load
        // For trying connection settings: POURWISE_BENCH_SQL="PRAGMA cache_size=-16384".
        if (const QByteArray extra = qgetenv("POURWISE_BENCH_SQL"); !extra.isEmpty() && DrinkDatabase)
            DrinkDatabase->executeScript(QString::fromUtf8(extra));
        return MainForm();
    }();
    return *main;
}

// Resident memory of the process in MB (Linux).
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_Yardstick_ReadAndDecodeNames(benchmark::State& state) {
    mainWindow();
    for (auto _ : state) {
        QStringList names;
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Name FROM Drinks"));
        for (; !rs->eof(); rs->moveNext()) names.append(DecodeText(rs->field(0)));
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_Yardstick_ReadAndDecodeNames)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ShowAllDrinks(benchmark::State& state) {
    frmMain& m = mainWindow();
    for (auto _ : state) m.mnuView_ShowAllDrinks_Click();
    state.counters["listed"] = m.lstDrinks()->ListCount();
}
BENCHMARK(BM_ShowAllDrinks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A computed view as its first load after start-up: its cache invalid. With
// argument 0 its column holds what the last run wrote (as after a stock change
// that changed no drink); with 1 the column is cleared first, as in a new
// database, so that every listed drink's row is written.
void computedView(benchmark::State& state, void (frmMain::*handler)(), const char* column) {
    frmMain& m = mainWindow();
    // Untimed: the column then holds this view's own listing.
    if (state.range(0) == 0) {
        InvalidateStockCaches();
        InvalidateNonAlcoholicCaches();
        (m.*handler)();
    }
    for (auto _ : state) {
        state.PauseTiming();
        InvalidateStockCaches();
        InvalidateNonAlcoholicCaches();
        if (state.range(0) == 1) ExecuteSQL(QStringLiteral("UPDATE Drinks SET %1 = 0").arg(QLatin1String(column)));
        state.ResumeTiming();
        (m.*handler)();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
}

void BM_ComputedView2_Stock(benchmark::State& state) {
    computedView(state, &frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock");
}
BENCHMARK(BM_ComputedView2_Stock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputedView3_NonAlcoholic(benchmark::State& state) {
    computedView(state, &frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click, "NonAlcoholic");
}
BENCHMARK(BM_ComputedView3_NonAlcoholic)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputedView4_StockNonAlcoholic(benchmark::State& state) {
    computedView(state, &frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click,
                 "CurrentStockNonAlcoholic");
}
BENCHMARK(BM_ComputedView4_StockNonAlcoholic)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// View 2 with 70% of the ingredients in stock: about a quarter of the drinks listed.
void BM_ComputedView2_Stock70(benchmark::State& state) {
    mainWindow();
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 7 THEN 1 ELSE 0 END"));
    computedView(state, &frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock");
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 3 THEN 1 ELSE 0 END"));
    InvalidateStockCaches();
}
BENCHMARK(BM_ComputedView2_Stock70)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Find by directions with a word that every drink's directions contain.
void BM_FindByDirections(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    auto& find = Forms::get<frmFind>();
    auto* category = find.findChild<QComboBox*>(QStringLiteral("cmbFind"));
    category->setCurrentIndex(category->findText(QStringLiteral("Description")));
    find.findChild<QLineEdit*>(QStringLiteral("TextSearch"))->setText(QStringLiteral("ice"));
    for (auto _ : state) find.cmdFind_Click();
    state.counters["found"] = find.findChild<ListBox*>(QStringLiteral("lstFind"))->ListCount();
}
BENCHMARK(BM_FindByDirections)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key in the search box over the whole list: a text that begins no name
// (scanned from the first entry), and a blank.
void searchKey(benchmark::State& state, const QString& text) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    m.controls().txtSearch->setText(text);
    for (auto _ : state) m.txtSearch_KeyUp(0, 0);
}
void BM_SearchBox_NoMatch(benchmark::State& state) { searchKey(state, QStringLiteral("#NO SUCH DRINK")); }
BENCHMARK(BM_SearchBox_NoMatch)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
void BM_SearchBox_Blank(benchmark::State& state) { searchKey(state, QStringLiteral(" ")); }
BENCHMARK(BM_SearchBox_Blank)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Resident memory once every view and a Find have run (the runs above).
void BM_MemoryAfterEveryView(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowFavorites_Click();
    m.mnuView_ShowAllDrinks_Click();
    for (auto _ : state) benchmark::DoNotOptimize(m);
    state.counters["RSS_MB"] = residentMB();
}
BENCHMARK(BM_MemoryAfterEveryView)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, "bench_listload", gDrinks, 2000, [] { RegisterMainWindows(); });
}
