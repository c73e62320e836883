// The main window's drink-list views on a large database: 20,000 drinks,
// 500 ingredients, 4 recipe lines a drink. Show All Drinks should stay well
// under a second.
#include "AppInfo.h"
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Forms.h"
#include "ListBox.h"
#include "MsgBox.h"
#include "ProgramSettings.h"
#include "SyntheticDb.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kDrinks = 20000;

frmMain& mainWindow() {
    static frmMain* main = [] {
        frmSplash::Start();  // the start-up load itself is the first list load
        return MainForm();
    }();
    return *main;
}

void BM_ShowAllDrinks(benchmark::State& state) {
    frmMain& m = mainWindow();
    for (auto _ : state) m.mnuView_ShowAllDrinks_Click();
    state.counters["listed"] = m.lstDrinks()->ListCount();
}
BENCHMARK(BM_ShowAllDrinks)->Unit(benchmark::kMillisecond);

void BM_StockViewComputed(benchmark::State& state) {
    frmMain& m = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        InvalidateStockCaches();
        state.ResumeTiming();
        m.mnuView_SearchDrinksAvailableWithCurrentStock_Click();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
}
BENCHMARK(BM_StockViewComputed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StockViewCached(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_SearchDrinksAvailableWithCurrentStock_Click();
    for (auto _ : state) m.mnuView_SearchDrinksAvailableWithCurrentStock_Click();
}
BENCHMARK(BM_StockViewCached)->Unit(benchmark::kMillisecond);

void BM_NonAlcoholicViewComputed(benchmark::State& state) {
    frmMain& m = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        InvalidateNonAlcoholicCaches();
        state.ResumeTiming();
        m.mnuView_SearchAllNonAlcoholicDrinks_Click();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
}
BENCHMARK(BM_NonAlcoholicViewComputed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectEveryTenthDrink(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    for (auto _ : state)
        for (int i = 0; i < kDrinks; i += 10) m.lstDrinks()->setListIndex(i);
    state.SetItemsProcessed(state.iterations() * (kDrinks / 10));
}
BENCHMARK(BM_SelectEveryTenthDrink)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config;
    qputenv("POURWISE_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    ProgramSettings::reload();
    MsgBoxScript::install();
    BuildSyntheticDatabase(home.path() + "/Pourwise.dat", ProgramSettings::databasePassword(), kDrinks, 500, 4, 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (QWidget* w : QList<QWidget*>(Forms::loaded())) delete w;
    return 0;
}
