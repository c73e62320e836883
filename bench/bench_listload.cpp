// The main window's list views, Find and the search box on a large database,
// measured beside the yardstick (reading and decoding every drink name) in
// the same run. 5,000 ingredients, 4 recipe lines a drink; the number of
// drinks is --drinks=N (default 100,000). Run it at 10,000 and 100,000 to see
// how each grows. Beside each time, "floor_ms" is what the engine alone takes
// to read the rows that step reads, and "faults" the page faults a pass.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Forms.h"
#include "Lib.h"
#include "ListBox.h"
#include "MainWindowRegistration.h"
#include "MsgBox.h"
#include "OlderLayouts.h"
#include "SyntheticDb.h"
#include "WindowBench.h"
#include "frmFind.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>
#include <unistd.h>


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

QLineEdit* searchBox(frmMain& m) { return m.findChild<QLineEdit*>(QStringLiteral("txtSearch")); }

// Start-up: the splash, the main window's load with the database opened and
// Show All's first load. Runs first, once per process (the window stays).
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) mainWindow();
    state.counters["listed"] = mainWindow().lstDrinks()->ListCount();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resident memory of the process in MB (Linux).
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per pass of the timed loop: a pass that faults far more than
// its neighbours runs in a heap not yet grown to its size.
class FaultsPerPass {
public:
    explicit FaultsPerPass(benchmark::State& state) : state_(state), start_(minorFaults()) {}
    ~FaultsPerPass() {
        state_.counters["faults"] =
            benchmark::Counter(double(minorFaults() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

struct Query {
    QString sql;
    QVariantList params;
};

// The engine's floor: the median time of running queries that read the same
// rows and columns as a step does, aggregated inside the engine so that no row
// reaches the program.
void reportFloor(benchmark::State& state, const std::vector<Query>& queries) {
    std::vector<double> ms;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (const Query& q : queries) {
            RecordsetPtr rs = OpenReadOnlyRecordset(q.sql, q.params);
            for (; !rs->eof(); rs->moveNext()) benchmark::DoNotOptimize(rs->isNull(0));
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + 2, ms.end());
    state.counters["floor_ms"] = ms[2];
}

QStringList readAndDecodeNames() {
    QStringList names;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Name FROM Drinks"));
    for (; !rs->eof(); rs->moveNext()) names.append(DecodeText(rs->field(0)));
    return names;
}

// The yardstick gets the warm heap every case has: a list view holds its
// names until the next load has read its own, so the memory a load frees is
// reused by the next one instead of going back to the system and faulting
// in again. Likewise each pass here keeps the names of the one before, after
// untimed passes.
void BM_Yardstick_ReadAndDecodeNames(benchmark::State& state) {
    mainWindow();
    QStringList kept;
    for (int pass = 0; pass < 3; ++pass) kept = readAndDecodeNames();
    {
        FaultsPerPass faults(state);
        for (auto _ : state) kept = readAndDecodeNames();
    }
    benchmark::DoNotOptimize(kept);
    reportFloor(state, {{QStringLiteral("SELECT count(Name) FROM Drinks"), {}}});
}
BENCHMARK(BM_Yardstick_ReadAndDecodeNames)->Unit(benchmark::kMillisecond)->MinTime(1.0);

const std::vector<Query> kShowAllReads = {{QStringLiteral("SELECT count(*) FROM Drinks"), {}},
                                          {QStringLiteral("SELECT count(Name), count(ID) FROM Drinks"), {}}};

// Show All again with no drink changed in between.
void BM_ShowAllDrinks(benchmark::State& state) {
    frmMain& m = mainWindow();
    {
        FaultsPerPass faults(state);
        for (auto _ : state) m.mnuView_ShowAllDrinks_Click();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    reportFloor(state, kShowAllReads);
}
BENCHMARK(BM_ShowAllDrinks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Show All after one drink's name changed (renamed there and back, untimed).
void BM_ShowAllDrinks_AfterRename(benchmark::State& state) {
    frmMain& m = mainWindow();
    const QString sql = QStringLiteral("UPDATE Drinks SET Name = Name WHERE ID = 1");
    {
        FaultsPerPass faults(state);
        for (auto _ : state) {
            state.PauseTiming();
            ExecuteSQL(sql);
            state.ResumeTiming();
            m.mnuView_ShowAllDrinks_Click();
        }
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    reportFloor(state, kShowAllReads);
}
BENCHMARK(BM_ShowAllDrinks_AfterRename)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows a computed view reads with its cache invalid: the recipe lines'
// drinks and ingredients, the drinks its column marks, every drink's ID and
// name, and the view's ingredients.
int viewCodeOf(const char* column) {
    const QString c = QLatin1String(column);
    return c == "CurrentStock" ? 2 : c == "NonAlcoholic" ? 3 : 4;
}

std::vector<Query> computedReads(const char* column) {
    return {{QStringLiteral("SELECT count(ID) FROM Ingredients WHERE CurrentStock=1 OR NonAlcohol=1"), {}},
            {QStringLiteral("SELECT count(DrinkID), count(IngID) FROM DrinkInfo"), {}},
            {QStringLiteral("SELECT count(DrinkID) FROM CachedDrinks WHERE ViewCode=?"), {viewCodeOf(column)}},
            {QStringLiteral("SELECT count(ID), count(Name) FROM Drinks"), {}}};
}

// The engine's floor of storing a view's answer from nothing (`write_floor_ms`):
// the drinks it lists added in one transaction and committed, as its cache
// write after a stock change that adds them all.
void reportWriteFloor(benchmark::State& state, int code) {
    ExecuteSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Answer (ID INTEGER PRIMARY KEY)"));
    ExecuteSQL(QStringLiteral("DELETE FROM temp.Answer"));
    ExecuteSQL(QStringLiteral("INSERT INTO temp.Answer SELECT DrinkID FROM CachedDrinks WHERE ViewCode=?"), {code});
    std::vector<double> ms;
    for (int pass = 0; pass < 5; ++pass) {
        ExecuteSQL(QStringLiteral("DELETE FROM CachedDrinks WHERE ViewCode=?"), {code});
        const auto start = std::chrono::steady_clock::now();
        Transaction tx(DrinkDatabase);
        ExecuteSQL(QStringLiteral("INSERT INTO CachedDrinks (ViewCode, DrinkID) SELECT ?, ID FROM temp.Answer"), {code});
        tx.commit();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + 2, ms.end());
    state.counters["write_floor_ms"] = ms[2];
}

// A computed view as its first load after start-up: its cache invalid. With
// argument 0 its answer holds what the last run wrote (as after a stock change
// that changed no drink); with 1 the answer is emptied first, as in a new
// database or after a stock change that adds every listed drink.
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
        if (state.range(0) == 1) ExecuteSQL(QStringLiteral("DELETE FROM CachedDrinks WHERE ViewCode=?"), {viewCodeOf(column)});
        state.ResumeTiming();
        (m.*handler)();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    reportFloor(state, computedReads(column));
    if (state.range(0) == 1) reportWriteFloor(state, viewCodeOf(column));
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

// A computed view loaded again with its cache valid, as on every later choice
// of the item until the stock or the drinks change.
void cachedView(benchmark::State& state, void (frmMain::*handler)(), const char* column) {
    frmMain& m = mainWindow();
    InvalidateStockCaches();
    InvalidateNonAlcoholicCaches();
    (m.*handler)();  // computes and caches, untimed
    {
        FaultsPerPass faults(state);
        for (auto _ : state) (m.*handler)();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    const QString listed = QStringLiteral(" FROM Drinks WHERE ID IN (SELECT DrinkID FROM CachedDrinks WHERE ViewCode=?)");
    reportFloor(state, {{QStringLiteral("SELECT count(*) FROM CachedDrinks WHERE ViewCode=?"), {viewCodeOf(column)}},
                        {"SELECT count(Name), count(ID)" + listed, {viewCodeOf(column)}}});
}
void BM_CachedView2_Stock(benchmark::State& state) {
    cachedView(state, &frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock");
}
BENCHMARK(BM_CachedView2_Stock)->Unit(benchmark::kMillisecond)->MinTime(0.5);
void BM_CachedView3_NonAlcoholic(benchmark::State& state) {
    cachedView(state, &frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click, "NonAlcoholic");
}
BENCHMARK(BM_CachedView3_NonAlcoholic)->Unit(benchmark::kMillisecond)->MinTime(0.5);
void BM_CachedView4_StockNonAlcoholic(benchmark::State& state) {
    cachedView(state, &frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click,
               "CurrentStockNonAlcoholic");
}
BENCHMARK(BM_CachedView4_StockNonAlcoholic)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// View 2 with 70% of the ingredients in stock: about a quarter of the drinks listed.
void BM_ComputedView2_Stock70(benchmark::State& state) {
    mainWindow();
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 7 THEN 1 ELSE 0 END"));
    computedView(state, &frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock");
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 3 THEN 1 ELSE 0 END"));
    InvalidateStockCaches();
}
BENCHMARK(BM_ComputedView2_Stock70)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Find by directions over Show All: "ice" is in every drink's directions,
// "absinthe" in one drink's in 10,000.
void findByDirections(benchmark::State& state, const QString& word) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    auto& find = Forms::get<frmFind>();
    auto* category = find.findChild<QComboBox*>(QStringLiteral("cmbFind"));
    category->setCurrentIndex(category->findText(QStringLiteral("Description")));
    find.findChild<QLineEdit*>(QStringLiteral("TextSearch"))->setText(word);
    find.cmdFind_Click();  // untimed, as a user's earlier search would
    {
        FaultsPerPass faults(state);
        for (auto _ : state) find.cmdFind_Click();
    }
    state.counters["found"] = find.findChild<ListBox*>(QStringLiteral("lstFind"))->ListCount();
    reportFloor(state, {{QStringLiteral("SELECT count(*) FROM Drinks"), {}},
                        {QStringLiteral("SELECT count(Description), count(Name) FROM Drinks"), {}}});
}
void BM_FindByDirections_EveryDrink(benchmark::State& state) { findByDirections(state, QStringLiteral("ice")); }
BENCHMARK(BM_FindByDirections_EveryDrink)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FindByDirections_Rare(benchmark::State& state) { findByDirections(state, QStringLiteral("absinthe")); }
BENCHMARK(BM_FindByDirections_Rare)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key in the search box over the whole list: a text that begins no name
// (scanned from the first entry), and a blank.
void searchKey(benchmark::State& state, const QString& text) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    searchBox(m)->setText(text);
    for (auto _ : state) m.txtSearch_KeyUp(0, 0);
}
void BM_SearchBox_NoMatch(benchmark::State& state) { searchKey(state, QStringLiteral("#NO SUCH DRINK")); }
BENCHMARK(BM_SearchBox_NoMatch)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
void BM_SearchBox_Blank(benchmark::State& state) { searchKey(state, QStringLiteral(" ")); }
BENCHMARK(BM_SearchBox_Blank)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The first key of a name typed into an empty search box: it selects the
// first drink of that letter, whose recipe the window then reads and shows.
// The letters take turns, so each key selects another drink.
void BM_SearchBox_FirstKeyShowsRecipe(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    const QString letters = QStringLiteral("MQZ");
    qsizetype turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.lstDrinks()->setListIndex(-1);
        searchBox(m)->setText(letters.at(turn++ % letters.size()));
        state.ResumeTiming();
        m.txtSearch_KeyUp(0, 0);
    }
    const QString shown = m.lstDrinks()->Text();
    state.counters["recipe_lines"] = m.findChild<ListBox*>(QStringLiteral("lstIngredients"))->ListCount();
    // The floor: the drink's row, its recipe lines and their ingredients.
    QVariant id;
    if (RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID FROM Drinks WHERE Name = ?"), {EncodeText(shown)});
        !rs->eof())
        id = rs->field(0);
    reportFloor(state, {{QStringLiteral("SELECT count(Description), count(GlassType) FROM Drinks WHERE Name = ?"),
                         {EncodeText(shown)}},
                        {QStringLiteral("SELECT count(Amount), count(IngID) FROM DrinkInfo WHERE DrinkID = ?"), {id}},
                        {QStringLiteral("SELECT count(Ingredient) FROM Ingredients WHERE ID IN "
                                        "(SELECT IngID FROM DrinkInfo WHERE DrinkID = ?)"),
                         {id}}});
}
BENCHMARK(BM_SearchBox_FirstKeyShowsRecipe)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Show All right after another view (the favourites, untimed): no drink
// changed, so the kept names are listed again.
void BM_ShowAllDrinks_AfterAnotherView(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    {
        FaultsPerPass faults(state);
        for (auto _ : state) {
            state.PauseTiming();
            m.mnuView_ShowFavorites_Click();
            state.ResumeTiming();
            m.mnuView_ShowAllDrinks_Click();
        }
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    reportFloor(state, kShowAllReads);
}
BENCHMARK(BM_ShowAllDrinks_AfterAnotherView)->Unit(benchmark::kMillisecond)->Iterations(5);

// The favourites (one drink in 100 marked), loaded after Show All.
void BM_Favourites(benchmark::State& state) {
    frmMain& m = mainWindow();
    ExecuteSQL(QStringLiteral("UPDATE Drinks SET Favorite = CASE WHEN ID % 100 = 0 THEN 1 ELSE 0 END"));
    for (auto _ : state) {
        state.PauseTiming();
        m.mnuView_ShowAllDrinks_Click();
        state.ResumeTiming();
        m.mnuView_ShowFavorites_Click();
    }
    state.counters["listed"] = m.lstDrinks()->ListCount();
    reportFloor(state, {{QStringLiteral("SELECT count(*) FROM Drinks WHERE Favorite = 1"), {}},
                        {QStringLiteral("SELECT count(Name), count(ID) FROM Drinks WHERE Favorite=1"), {}}});
}
BENCHMARK(BM_Favourites)->Unit(benchmark::kMillisecond)->Iterations(5);

// A view switch: the favourites and Show All in turn, each storing its view.
// The passes lie between two look-ups of marker paths, so that the syncs and
// renames they cause can be counted from outside (bench/count_syncs.sh).
void BM_ViewSwitch(benchmark::State& state) {
    frmMain& m = mainWindow();
    m.mnuView_ShowAllDrinks_Click();
    ::access("/pourwise-bench-mark/view-switch-begin", F_OK);
    for (auto _ : state) {
        m.mnuView_ShowFavorites_Click();
        m.mnuView_ShowAllDrinks_Click();
    }
    ::access("/pourwise-bench-mark/view-switch-end", F_OK);
    state.counters["switches"] = double(2 * state.iterations());
}
BENCHMARK(BM_ViewSwitch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first start on a file of an earlier version, whose computed views keep
// their answers in columns of Drinks (all three valid, view 2 listing a
// quarter of the drinks): the database opened, its answers moved to their
// own tables. Once per file.
void BM_OpenOlderFile(benchmark::State& state) {
    frmMain& m = mainWindow();
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 7 THEN 1 ELSE 0 END"));
    InvalidateStockCaches();
    m.mnuView_SearchDrinksAvailableWithCurrentStock_Click();
    m.mnuView_SearchAllNonAlcoholicDrinks_Click();
    m.mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    for (auto _ : state) {
        state.PauseTiming();
        ViewAnswersInDrinkColumns();
        DrinkDatabase.reset();
        state.ResumeTiming();
        OpenDrinkDatabase();
    }
    state.counters["moved"] = double(CountCachedDrinks(QStringLiteral("CurrentStock")));
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = CASE WHEN ID % 10 < 3 THEN 1 ELSE 0 END"));
    InvalidateStockCaches();
}
BENCHMARK(BM_OpenOlderFile)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    return RunWindowBenchmarks(argc, argv, "bench_listload", gDrinks, 5000, [] { RegisterMainWindows(); });
}
