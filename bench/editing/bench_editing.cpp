// The recipe editors and the ingredient grid on a large database: 100,000
// drinks (--drinks=N), 5,000 ingredients, 4 recipe lines a drink. Goals:
// opening Add Drink or Modify Drink under 0.3 s, a save or an update under
// 50 ms, the ingredient grid open under 0.5 s.
#include "DBLib.h"
#include "EditingRegistration.h"
#include "Forms.h"
#include "ListBox.h"
#include "MainWindowRegistration.h"
#include "MsgBox.h"
#include "SyntheticDb.h"
#include "WindowBench.h"
#include "frmAddDrink.h"
#include "frmMain.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"
#include "frmSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
// Default drink count for the synthetic database; main hands it to RunWindowBenchmarks, and
// selectDrink positions below are worked out from it.
int gDrinks = 100000;
constexpr int Ingredients = 5000;

// Built once per process on the first call; each benchmark calls this before its loop, so starting
// the program is never timed.
frmMain& mainWindow() {
    static frmMain* main = [] {
        frmSplash::Start();
        // The generator numbers its glasses: give them the names the editors offer.
        auto* editor = new frmAddDrink();
        const auto* glasses = editor->findChild<QComboBox*>(QStringLiteral("cmbGlass"));
        // Glass i + 1 gets the editor's item i, so the database names match the combo's entries in
        // the combo's order.
        for (int i = 0; i < glasses->count(); ++i)
            ExecuteSQL(QStringLiteral("UPDATE GlassTypes SET GlassType = ? WHERE GlassID = ?"),
                       {glasses->itemText(i), i + 1});
        // The throwaway editor is taken out of Forms before it is deleted, so Forms holds no
        // pointer to the destroyed window.
        Forms::remove(editor);
        delete editor;
        return MainForm();
    }();
    return *main;
}

// Shown and laid out, as the user sees it open.
template <class T>
T& openWindow() {
    T& window = Forms::get<T>();
    window.show();
    // Pending show and layout events run here, so the timed open includes laying the window out.
    QApplication::processEvents();
    return window;
}

template <class T>
void closeWindow(T& window) {
    Forms::remove(&window);
    delete &window;
}

template <class T>
void openAndClose(benchmark::State& state) {
    mainWindow();
    // Only opening is timed; the close runs with timing paused, so every iteration measures a
    // fresh window.
    for (auto _ : state) {
        T& window = openWindow<T>();
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}

void BM_OpenAddDrink(benchmark::State& state) { openAndClose<frmAddDrink>(state); }
BENCHMARK(BM_OpenAddDrink)->Unit(benchmark::kMillisecond)->Iterations(10);

void selectDrink(int index) {
    ListBox* list = mainWindow().lstDrinks();
    // The modulo keeps the position inside the list: with --drinks=1000, gDrinks / 2 = 500 still
    // selects drink 500, and a larger number wraps around.
    list->setListIndex(index % list->ListCount());
}

void BM_OpenModifyDrink(benchmark::State& state) {
    // Modify Drink opens on a drink from the middle of the list, not the first one.
    selectDrink(gDrinks / 2);
    openAndClose<frmModifyDrink>(state);
}
BENCHMARK(BM_OpenModifyDrink)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenIngredientGrid(benchmark::State& state) { openAndClose<frmModifyIngredients>(state); }
BENCHMARK(BM_OpenIngredientGrid)->Unit(benchmark::kMillisecond)->Iterations(10);

// A save that stopped at a check or failed would measure nothing: count the
// message boxes (0 expected) and print the first.
void reportMessages(benchmark::State& state) {
    // Counts every message box recorded since the last report; clearing afterwards makes the next
    // benchmark count from zero.
    state.counters["messages"] = double(MsgBoxScript::shown().size());
    if (!MsgBoxScript::shown().isEmpty())
        std::fprintf(stderr, "message: %s\n", qPrintable(MsgBoxScript::shown().first().prompt));
    MsgBoxScript::shown().clear();
}

void typeRecipe(QWidget& window, const QString& name, int seed) {
    window.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(name);
    auto* glass = window.findChild<QComboBox*>(QStringLiteral("cmbGlass"));
    // The seed spreads the glasses over the iterations: seed 3 picks item 3 modulo the glass
    // count.
    glass->setCurrentIndex(seed % glass->count());
    for (int row = 1; row <= 4; ++row) {
        window.findChild<QLineEdit*>(QStringLiteral("txtAmount%1").arg(row))->setText(QStringLiteral("1 oz"));
        auto* combo = window.findChild<QComboBox*>(QStringLiteral("cmbIngredient%1").arg(row));
        // For seed 1, row 1 picks index 138 and row 2 picks 269, each modulo the combo's item
        // count.
        combo->setCurrentIndex((seed * 7 + row * 131) % combo->count());
    }
    window.findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"))->setPlainText(QStringLiteral("Shake with ice."));
}

// Save with four known ingredients and one new one.
void BM_SaveAddDrink(benchmark::State& state) {
    mainWindow();
    int n = 0;
    for (auto _ : state) {
        // Opening and typing run paused, so only the save click is timed.
        state.PauseTiming();
        frmAddDrink& window = openWindow<frmAddDrink>();
        ++n;
        // The running number gives every saved drink a different name: "BENCH SAVE 1", "BENCH SAVE
        // 2", and so on.
        typeRecipe(window, QStringLiteral("BENCH SAVE %1").arg(n), n);
        // The fifth ingredient is free text that is not in the list, so each save also carries a
        // new ingredient.
        window.findChild<QComboBox*>(QStringLiteral("cmbIngredient5"))->setEditText(QStringLiteral("Bench Syrup %1").arg(n));
        state.ResumeTiming();
        window.cmdSave_Click();
        state.PauseTiming();
        // The save may have closed the window itself; it is deleted only while Forms still lists
        // it, so it is never deleted twice.
        if (Forms::loaded().contains(&window)) closeWindow(window);
        state.ResumeTiming();
    }
    reportMessages(state);
}
BENCHMARK(BM_SaveAddDrink)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UpdateModifyDrink(benchmark::State& state) {
    mainWindow();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With 100,000 drinks, n = 1 selects 33,350 and n = 2 selects 33,367, so each update works
        // on a different drink.
        selectDrink(gDrinks / 3 + 17 * ++n);
        frmModifyDrink& window = openWindow<frmModifyDrink>();
        state.ResumeTiming();
        // The recipe is left as loaded, so this times an update of an unchanged drink.
        window.cmdUpdate_Click();
        state.PauseTiming();
        if (Forms::loaded().contains(&window)) closeWindow(window);
        state.ResumeTiming();
    }
    reportMessages(state);
}
BENCHMARK(BM_UpdateModifyDrink)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

int main(int argc, char** argv) {
    // The callback registers only the main and editing windows, the ones these benchmarks open.
    return RunWindowBenchmarks(argc, argv, "bench_editing", gDrinks, Ingredients, [] {
        RegisterMainWindows();
        RegisterEditingWindows();
    });
}
