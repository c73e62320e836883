// The stock and shopping editors, the print selection window and the print
// queue on a large database: 100,000 drinks (--drinks=N), 5,000 ingredients,
// 4 recipe lines a drink. The printer dialog is answered with Cancel, so the
// queue measurements stop before the printer.
#include "CommonDialog.h"
#include "DBLib.h"
#include "Forms.h"
#include "ListBox.h"
#include "ListsRegistration.h"
#include "MainWindowRegistration.h"
#include "MsgBox.h"
#include "Printer.h"
#include "SyntheticDb.h"
#include "WindowBench.h"
#include "frmCurrentStock.h"
#include "frmMain.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"
#include "frmSplash.h"

#include <QListView>
#include <benchmark/benchmark.h>


namespace {
int gDrinks = 100000;
constexpr int Ingredients = 5000;

frmMain& mainWindow() {
    static frmMain* main = [] {
        frmSplash::Start();
        return MainForm();
    }();
    return *main;
}

template <class W>
void openEditor(benchmark::State& state) {
    mainWindow();
    int left = 0, right = 0;
    for (auto _ : state) {
        W& w = Forms::get<W>();
        left = w.lstList()->ListCount();
        right = w.lstStock()->ListCount();
        state.PauseTiming();
        delete &w;
        state.ResumeTiming();
    }
    state.counters["left"] = left;
    state.counters["right"] = right;
}
void BM_OpenCurrentStock(benchmark::State& state) { openEditor<frmCurrentStock>(state); }
BENCHMARK(BM_OpenCurrentStock)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_OpenShoppingList(benchmark::State& state) { openEditor<frmShoppingList>(state); }
BENCHMARK(BM_OpenShoppingList)->Unit(benchmark::kMillisecond)->Iterations(10);

// 1,000 names one by one into the right list below its selection, then back
// into the sorted left list.
void BM_MoveThousandBothWays(benchmark::State& state) {
    mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        frmCurrentStock& w = Forms::get<frmCurrentStock>();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            w.lstList()->setListIndex(i);
            w.cmdAdd_Click();
        }
        for (int i = 0; i < 1000; ++i) {
            w.lstStock()->setListIndex(0);
            w.cmdRemove_Click();
        }
        benchmark::DoNotOptimize(w.lstList()->ListCount());
        state.PauseTiming();
        delete &w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveThousandBothWays)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintListCopiesMainList(benchmark::State& state) {
    mainWindow();
    int copied = 0;
    for (auto _ : state) {
        frmPrintList& w = Forms::get<frmPrintList>();
        copied = int(w.entries().size());
        state.PauseTiming();
        delete &w;
        state.ResumeTiming();
    }
    state.counters["copied"] = copied;
}
BENCHMARK(BM_PrintListCopiesMainList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole list selected, then print.que written for it: a main list of
// `range(0)` drinks (the first ones of the full list).
void BM_SelectAllAndWriteQueue(benchmark::State& state) {
    frmMain& m = mainWindow();
    const QStringList all = m.lstDrinks()->items();
    m.lstDrinks()->Clear();
    for (int i = 0; i < state.range(0) && i < all.size(); ++i) m.lstDrinks()->AddItem(all.at(i));
    frmPrintList& w = Forms::get<frmPrintList>();
    for (auto _ : state) {
        CommonDialogScript::queueCancel();
        w.Command1_Click();
        w.cmdPrintRegular_Click();
    }
    state.counters["selected"] = double(w.selectedRows().size());
    delete &w;
    m.lstDrinks()->Clear();
    for (const QString& name : all) m.lstDrinks()->AddItem(name);
}
BENCHMARK(BM_SelectAllAndWriteQueue)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, "bench_lists", gDrinks, Ingredients, [] {
        CommonDialogScript::install();
        PrinterScript::install();
        RegisterMainWindows();
        RegisterListsWindows();
    });
}
