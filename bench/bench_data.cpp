// The data layer at the size of a large drink collection: 100,000 drinks,
// 2,000 ingredients, 400,000 recipe lines, generated once per run.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "HashTable.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "SyntheticDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int kDrinks = 100000;
constexpr int kIngredients = 2000;
constexpr int kLinesPerDrink = 4;
const QString kPassword = QStringLiteral("Bench#Pass1");

QStringList allNames() {
    QStringList names;
    names.reserve(kDrinks);
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Name FROM Drinks"));
    for (; !rs->eof(); rs->moveNext()) names.append(DecodeText(rs->field(0)));
    return names;
}

void BM_ReadAndDecodeAllNames(benchmark::State& state) {
    for (auto _ : state) {
        QStringList names = allNames();
        benchmark::DoNotOptimize(names);
        if (names.size() != kDrinks) state.SkipWithError("wrong drink count");
    }
    state.SetItemsProcessed(state.iterations() * kDrinks);
}
BENCHMARK(BM_ReadAndDecodeAllNames)->Unit(benchmark::kMillisecond);

// The core of the computed in-stock view: one ingredient set, one test per drink.
void BM_StockViewCore(benchmark::State& state) {
    int inStock = 0;
    for (auto _ : state) {
        const auto set = BuildIngredientSet(true, false);
        inStock = 0;
        for (qint32 id = 1; id <= kDrinks; ++id) inStock += IsDrinkInStock(id, *set) ? 1 : 0;
    }
    state.counters["in_stock"] = inStock;
    state.SetItemsProcessed(state.iterations() * kDrinks);
}
BENCHMARK(BM_StockViewCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same inside one transaction: the engine takes its read lock and checks
// the file for changes once, not once per drink.
void BM_StockViewCoreInOneTransaction(benchmark::State& state) {
    int inStock = 0;
    for (auto _ : state) {
        Transaction tx(DrinkDatabase);
        const auto set = BuildIngredientSet(true, false);
        inStock = 0;
        for (qint32 id = 1; id <= kDrinks; ++id) inStock += IsDrinkInStock(id, *set) ? 1 : 0;
        tx.commit();
    }
    state.counters["in_stock"] = inStock;
    state.SetItemsProcessed(state.iterations() * kDrinks);
}
BENCHMARK(BM_StockViewCoreInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same answers from one pass over the recipe lines.
void BM_StockViewCoreOnePass(benchmark::State& state) {
    int inStock = 0;
    for (auto _ : state) {
        const IngredientIds set = ReadIngredientIds(true, false);
        const RecipeLineCovers covers = CoverRecipeLines(set, set);
        inStock = 0;
        for (qint32 id = 1; id <= kDrinks; ++id) {
            const std::optional<LineCover> c = covers.find(id);
            inStock += c && c->all ? 1 : 0;
        }
    }
    state.counters["in_stock"] = inStock;
    state.SetItemsProcessed(state.iterations() * kDrinks);
}
BENCHMARK(BM_StockViewCoreOnePass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cached view rewritten from `entries` names spread over the whole table;
// 20,000 is a large in-stock list, 1,000 a typical one.
void BM_CacheDrinkList(benchmark::State& state) {
    const QStringList names = allNames();
    QStringList entries;
    const int step = kDrinks / int(state.range(0));
    for (int i = 0; i < names.size(); i += step) entries << names.at(i);
    for (auto _ : state) CacheDrinkList(QStringLiteral("CurrentStock"), entries);
    state.SetItemsProcessed(state.iterations() * entries.size());
}
BENCHMARK(BM_CacheDrinkList)->Arg(20000)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpdateDrinkFlags1000(benchmark::State& state) {
    for (auto _ : state) {
        Transaction tx(DrinkDatabase);
        for (qint32 id = 1; id <= 1000; ++id) UpdateDrinkFlags(id * (kDrinks / 1000));
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateDrinkFlags1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 keys added, then each looked up. The program's keys are IDs
// written as numbers (ingredient sets, the random-drink filter); drink names
// are the other kind a caller might use.
void hashTableAddExists(benchmark::State& state, const QStringList& keys) {
    for (auto _ : state) {
        HashTable table;
        table.SetSize(qint32(keys.size()));
        for (const QString& k : keys) table.Add(k, QString());
        qint32 found = 0;
        for (const QString& k : keys) found += table.Exists(k);
        if (found != -qint32(keys.size())) state.SkipWithError("a key went missing");
    }
    state.SetItemsProcessed(state.iterations() * keys.size() * 2);
}

void BM_HashTableIdKeys(benchmark::State& state) {
    QStringList keys;
    for (int i = 1; i <= kDrinks; ++i) keys << QString::number(i);
    hashTableAddExists(state, keys);
}
BENCHMARK(BM_HashTableIdKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HashTableNameKeys(benchmark::State& state) { hashTableAddExists(state, allNames()); }
BENCHMARK(BM_HashTableNameKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt Core only; keep the program's settings and folder out of the user's home.
    QTemporaryDir scratch;
    qputenv("POURWISE_HOME", scratch.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const QString path = scratch.filePath(QStringLiteral("bench.dat"));
    try {
        QElapsedTimer timer;
        timer.start();
        BuildSyntheticDatabase(path, kPassword, kDrinks, kIngredients, kLinesPerDrink, 20240601u);
        std::fprintf(stderr, "synthetic database: %lld ms\n", static_cast<long long>(timer.elapsed()));
        DrinkDatabase = Database::open(path, kPassword);
        // For trying connection settings: POURWISE_BENCH_SQL="PRAGMA cache_size=-65536".
        if (const QByteArray extra = qgetenv("POURWISE_BENCH_SQL"); !extra.isEmpty())
            DrinkDatabase->executeScript(QString::fromUtf8(extra));
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "bench_data: %s\n", e.what());
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DrinkDatabase.reset();
    return 0;
}
