// Importing one downloaded drink document of 5,000 new drinks (4 recipe
// lines each: 20,000 lines, 300 new ingredients among 2,000 known ones) into
// a database of --drinks=N drinks (default 100,000), view flags included.
// Each iteration starts from a fresh copy of the same database file; the
// copy is not timed. The goal is under 5 s.
#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkImport.h"
#include "RuntimeError.h"
#include "SyntheticDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
const QString kPassword = QStringLiteral("Bench#123");
int gDrinks = 100000;
QString gBase, gWork;
QByteArray gDocument;

QByteArray buildDocument(int drinks, int linesPerDrink, int known, int fresh) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks>";
    for (int d = 0; d < drinks; ++d) {
        xml += "<drink><name>Imported Drink " + QByteArray::number(d) + "</name><directions>Shake &amp; strain."
               "&#13;&#10;Serve.</directions><glassType>" + QByteArray::number(1 + d % 25) + "</glassType><ingredients>";
        for (int l = 0; l < linesPerDrink; ++l) {
            const int pick = (d * 7 + l * 131) % (known + fresh);
            // Known names in another case, as a server may send them.
            const QByteArray type = pick < known ? "ingredient " + QByteArray::number(pick + 1).rightJustified(5, '0')
                                                 : "New Ingredient " + QByteArray::number(pick - known);
            xml += "<ingredient><amount>" + QByteArray::number(l + 1) + " oz</amount><type>" + type +
                   "</type><noAlcohol>" + (pick % 4 == 0 ? "Y" : "N") + "</noAlcohol><substitute></substitute></ingredient>";
        }
        xml += "</ingredients></drink>";
    }
    return xml + "</drinks>";
}

void BM_ImportDocument(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        DrinkDatabase.reset();
        QFile::remove(gWork);
        QFile::copy(gBase, gWork);
        DrinkDatabase = Database::open(gWork, kPassword);
        state.ResumeTiming();
        XmlDocument doc;
        doc.loadXml(gDocument);
        ImportDrinks(ReadDocumentDrinks(doc));
    }
    state.counters["drinks_before"] = gDrinks;
}
BENCHMARK(BM_ImportDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    qputenv("POURWISE_HOME", scratch.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.path().toUtf8());
    QCoreApplication app(argc, argv);
    gDrinks = TakeDrinksArgument(argc, argv, gDrinks);
    benchmark::Initialize(&argc, argv);
    gBase = scratch.filePath("base.dat");
    gWork = scratch.filePath("work.dat");
    try {
        BuildSyntheticDatabase(gBase, kPassword, gDrinks, 2000, 4, 20240601u);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "bench_online: %s\n", e.what());
        return 1;
    }
    gDocument = buildDocument(5000, 4, 2000, 300);
    std::fprintf(stderr, "document: %lld bytes\n", static_cast<long long>(gDocument.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DrinkDatabase.reset();
    return 0;
}
