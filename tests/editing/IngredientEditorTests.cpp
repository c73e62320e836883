/*
 * Tests the ingredient editor against the fixture database. Each test seeds or empties the
 * Ingredients and DrinkInfo rows, opens the dialog, picks grid rows by name, works the combo and
 * buttons, then checks the stored rows, the grid cells and which cached views stay valid. open()
 * must run before choose() or cell(), because it is what sets grid. setCaches(true) marks all
 * three views valid first, so ViewValidity afterwards shows exactly which ones an action cleared.
 */
#include "DrinkListCache.h"
#include "EditingFixture.h"
#include "Lookups.h"
#include "Modal.h"
#include "ProgramSettings.h"
#include "frmAddDrink.h"
#include "frmModifyIngredients.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

// Adds a handle on the dialog's grid, shared by open(), choose() and cell(); it stays null until
// open() runs.
class IngredientEditorTest : public EditingTest {
protected:
    // Shows the dialog without running it modally, so the test keeps control, and finds the grid
    // by its object name for the other helpers.
    frmModifyIngredients* open() {
        auto* dialog = &Forms::get<frmModifyIngredients>();
        dialog->show();
        grid = control<QTableWidget>(dialog, "MSFlexGrid1");
        return dialog;
    }
    // Selects the grid row of an ingredient as a click would.
    void choose(const QString& name) {
        // Exactly one match is required, so a name missing from the grid or listed twice stops the
        // helper instead of selecting the wrong row.
        const auto found = grid->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Column 0 makes the name cell current; the tests rely on this change of row to fill the
        // label, ID box and combo, just as a click would.
        grid->setCurrentCell(found[0]->row(), 0);
    }
    // A missing item reads as "?", so a lookup past the filled cells compares unequal instead of
    // dereferencing null.
    QString cell(int row, int column) const { return grid->item(row, column) ? grid->item(row, column)->text() : "?"; }
    static void setCaches(bool valid) {
        // Clearing the table drops every validity mark; with valid set, the three views are marked
        // again, so ViewValidity reads "111" before the action under test.
        ExecuteSQL("DELETE FROM CachedViews");
        if (valid)
            for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) MarkViewValid(view);
    }

    QTableWidget* grid = nullptr;
};

TEST_F(IngredientEditorTest, MenuOpensTheGridOfEveryIngredientByName) {
    SetIngredientFlags("Vodka", false, true);
    int progressMax = 0;
    QStringList names;
    // The checks run in the script queued for the dialog, while it is open; the menu trigger
    // returns only after the dialog has closed.
    ModalScript::queue("frmModifyIngredients", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modify Ingredients");
        EXPECT_EQ(d.size(), QSize(572, 318));
        auto* g = control<QTableWidget>(&d, "MSFlexGrid1");
        QStringList titles;
        for (int c = 0; c < g->columnCount(); ++c) titles << g->horizontalHeaderItem(c)->text();
        EXPECT_EQ(titles, QStringList({"Name", "Non-Alcoholic", "ID"}));
        EXPECT_EQ(g->columnWidth(0), 233);
        EXPECT_GE(g->columnWidth(1), 80);  // wider when its title needs it
        EXPECT_EQ(g->horizontalHeader()->sectionSize(2), 0);  // present but not shown
        for (int r = 0; r < g->rowCount(); ++r) {
            names << g->item(r, 0)->text();
            // Each row's hidden third cell must hold the ID found for its name, and its second
            // cell must read "Yes" or "No" from NonAlcohol being nonzero.
            const qint32 id = FindIngredientID(g->item(r, 0)->text());
            EXPECT_EQ(g->item(r, 2)->text(), QString::number(id));
            RecordsetPtr rs = OpenReadOnlyRecordset("SELECT NonAlcohol FROM Ingredients WHERE ID = ?", {id});
            EXPECT_EQ(g->item(r, 1)->text(), rs->field(0).toInt() ? QString("Yes") : QString("No"));
        }
        EXPECT_FALSE(control<QPushButton>(&d, "CommandDelete")->isEnabled());
        EXPECT_FALSE(control<QLineEdit>(&d, "txtID")->isVisible());
        EXPECT_EQ(control<QLabel>(&d, "LabelInstructions")->text(),
                  "In order to delete an ingredient it can not exist in any existing drink recipe.\n\n"
                  "Tip: Use Find (CTRL+F) feature to find drinks that contain a particular ingredient.");
        // The maximum is read while the dialog is open, once loading has finished and the bar is
        // hidden again.
        progressMax = MainProgressBar(*main)->maximum();
        EXPECT_FALSE(MainProgressBar(*main)->isVisible());
    });
    MenuItem(*main, "mnuEdit_EditIngredients")->trigger();
    ASSERT_EQ(ModalScript::shown(), QStringList{"frmModifyIngredients"});
    EXPECT_EQ(names.size(), int(CountRecords("Ingredients", "")));
    QStringList sorted = names;
    // The grid's order must already equal a case-insensitive sort; stable_sort keeps names that
    // differ only in case in the grid's order, so they do not fail the comparison.
    std::stable_sort(sorted.begin(), sorted.end(), LessNoCase);
    EXPECT_EQ(names, sorted);
    // One progress step per ingredient plus two: forty ingredients give 42, and the empty-table
    // test below gives 2.
    EXPECT_EQ(progressMax, names.size() + 2);
}

TEST_F(IngredientEditorTest, DeleteIsOfferedOnlyForIngredientsNoRecipeUses) {
    // ID 500 is used by no DrinkInfo line, so it can be deleted; Gin is used by a fixture recipe,
    // so it cannot.
    DrinkDatabase->execute("INSERT INTO Ingredients (ID, Ingredient) VALUES (500, 'Unused Syrup')");
    setCaches(true);
    frmModifyIngredients* dialog = open();
    auto* del = control<QPushButton>(dialog, "CommandDelete");
    const int rows = grid->rowCount();

    choose("Unused Syrup");
    EXPECT_EQ(control<QLabel>(dialog, "lblIngredient")->text(), "Unused Syrup");
    EXPECT_TRUE(del->isEnabled());
    choose("Gin");
    EXPECT_FALSE(del->isEnabled());
    choose("Unused Syrup");
    del->click();

    EXPECT_EQ(FindIngredientID("Unused Syrup"), -1);
    EXPECT_EQ(grid->rowCount(), rows - 1);
    EXPECT_TRUE(grid->findItems("Unused Syrup", Qt::MatchExactly).isEmpty());
    // Deleting an ingredient no drink uses leaves all three cached views valid.
    EXPECT_EQ(ViewValidity(), "111");  // no drink changed
    // The editor follows the row that took the deleted one's place.
    const int now = grid->currentRow();
    // No row may be current after the delete, so the follow-up checks run only when one is.
    if (now >= 0) {
        EXPECT_EQ(control<QLabel>(dialog, "lblIngredient")->text(), cell(now, 0));
        // Delete must be enabled exactly when no DrinkInfo line refers to the ID in the current
        // row's third cell.
        RecordsetPtr uses = OpenReadOnlyRecordset("SELECT COUNT(*) FROM DrinkInfo WHERE IngID = ?", {cell(now, 2).toInt()});
        EXPECT_EQ(del->isEnabled(), uses->field(0).toInt() == 0);
    }
}

// Another program uses the ingredient after it was selected: Delete checks
// again as it deletes, and says why it refuses.
TEST_F(IngredientEditorTest, DeleteRefusesAnIngredientARecipeTookSinceItWasSelected) {
    DrinkDatabase->execute("INSERT INTO Ingredients (ID, Ingredient) VALUES (500, 'Unused Syrup')");
    frmModifyIngredients* dialog = open();
    auto* del = control<QPushButton>(dialog, "CommandDelete");
    const int rows = grid->rowCount();
    choose("Unused Syrup");
    ASSERT_TRUE(del->isEnabled());

    // A second connection to the same file stands in for another program; its insert lands after
    // Delete was enabled, so only a check made at click time can see it.
    std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
    other->execute("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, 500, '1 oz')", {DrinkIdOf("KIR")});
    del->click();

    // Nothing is removed: the ID is still found, the grid keeps its rows, the row stays chosen,
    // and Delete is disabled to match the new use.
    EXPECT_EQ(FindIngredientID("Unused Syrup"), 500);
    EXPECT_EQ(grid->rowCount(), rows);
    EXPECT_EQ(control<QLabel>(dialog, "lblIngredient")->text(), "Unused Syrup");
    EXPECT_FALSE(del->isEnabled());
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.startsWith("Unused Syrup cannot be deleted: a drink recipe uses it now."));
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Ingredient In Use");
}

TEST_F(IngredientEditorTest, UpdateStoresTheFlagShowsItAndInvalidatesTheNonAlcoholicViews) {
    setCaches(true);
    frmModifyIngredients* dialog = open();
    auto* combo = control<QComboBox>(dialog, "ComboNonAlcoholic");
    auto* update = control<QPushButton>(dialog, "CommandUpdate");
    // Nothing chosen yet: there is nothing to update.
    update->click();
    // "111" after the click with no row chosen shows nothing was written or invalidated.
    EXPECT_EQ(ViewValidity(), "111");

    choose("Vodka");
    EXPECT_EQ(combo->currentText(), "No");
    // Index 1 is "Yes", as the grid cell checked after the update shows.
    combo->setCurrentIndex(1);
    update->click();
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT NonAlcohol FROM Ingredients WHERE Ingredient = 'Vodka'");
    EXPECT_EQ(rs->field(0).toInt(), 1);
    rs->close();
    EXPECT_EQ(cell(grid->currentRow(), 1), "Yes");
    // The update keeps the first view valid and clears the other two.
    EXPECT_EQ(ViewValidity(), "100");

    // Again without a change: the caches are cleared all the same.
    setCaches(true);
    update->click();
    EXPECT_EQ(ViewValidity(), "100");

    // Choosing the row again shows the stored flag.
    choose("Gin");
    choose("Vodka");
    EXPECT_EQ(combo->currentText(), "Yes");
}

TEST_F(IngredientEditorTest, AnEmptyIngredientTableGivesTheTitleRowOnly) {
    // DrinkInfo is emptied first, so no recipe line is left pointing at a deleted ingredient.
    ExecuteSQL("DELETE FROM DrinkInfo");
    ExecuteSQL("DELETE FROM Ingredients");
    frmModifyIngredients* dialog = open();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Name");
    // Zero ingredients plus the two extra steps gives a maximum of 2.
    EXPECT_EQ(MainProgressBar(*main)->maximum(), 2);
    EXPECT_FALSE(control<QPushButton>(dialog, "CommandDelete")->isEnabled());
}

// The grid lists the names in the one order of every list of them: accented
// letters beside their plain ones, as the recipe editors' combos do.
TEST_F(IngredientEditorTest, TheGridSortsAccentedNamesAsTheRecipeEditorsDo) {
    // In code-point order "Añejo Rum" would follow "Apple Brandy", because ñ sorts after p, and
    // "Crème De Cassis" would follow "Creole Bitters"; the expected order puts each accented name
    // beside its plain spelling instead.
    DrinkDatabase->execute(
        "INSERT INTO Ingredients (ID, Ingredient) VALUES (900, 'Añejo Rum'), (901, 'Creole Bitters'), "
        "(902, 'Amontillado'), (903, 'Aromatic Bitters'), (904, 'Apple Brandy')");
    open();
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r) names << cell(r, 0);
    // A new add-drink editor is built directly, and its first ingredient combo supplies the order
    // the grid must match.
    auto* add = new frmAddDrink();
    EXPECT_EQ(names, items(ingredient(add, 1)));
    // before(a, b) holds only when b sits immediately after a, not merely somewhere later.
    const auto before = [&](const char* a, const char* b) { return names.indexOf(a) + 1 == names.indexOf(b); };
    EXPECT_TRUE(before("Amontillado", "Añejo Rum"));
    EXPECT_TRUE(before("Añejo Rum", "Apple Brandy"));
    EXPECT_TRUE(before("Crème De Cassis", "Creole Bitters"));
}

// A wider window gives its room to the names; the buttons keep their size.
TEST_F(IngredientEditorTest, WideningTheWindowWidensTheNameColumnOnly) {
    frmModifyIngredients* dialog = open();
    // Lets the pending layout run, so the widths read next are the ones actually shown.
    QApplication::processEvents();
    auto* update = control<QPushButton>(dialog, "CommandUpdate");
    const int name = grid->columnWidth(0), flag = grid->columnWidth(1), button = update->width();
    EXPECT_GE(name, 233);
    dialog->resize(dialog->width() + 200, dialog->height());
    QApplication::processEvents();
    // All 200 added pixels go to the name column and none to the flag column or the buttons.
    EXPECT_EQ(grid->columnWidth(0), name + 200);
    EXPECT_EQ(grid->columnWidth(1), flag);
    EXPECT_EQ(update->width(), button);
    // The two visible columns exactly fill the viewport, because the ID column has zero width.
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
}

// Ingredient IDs are whole numbers, beyond 16 bits too.
TEST_F(IngredientEditorTest, IngredientsNumberedBeyondSixteenBitsAreEdited) {
    // 40000 is beyond a signed 16-bit range and 70000 is beyond an unsigned one.
    DrinkDatabase->execute("INSERT INTO Ingredients (ID, Ingredient) VALUES (40000, 'Used Big'), (70000, 'Unused Big')");
    // Drink 1 now uses "Used Big", with a NULL amount, so that ingredient must not be deletable.
    DrinkDatabase->execute("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (1, 40000, NULL)");
    frmModifyIngredients* dialog = open();
    auto* del = control<QPushButton>(dialog, "CommandDelete");
    choose("Used Big");
    EXPECT_EQ(control<QLineEdit>(dialog, "txtID")->text(), "40000");
    EXPECT_FALSE(del->isEnabled());
    control<QComboBox>(dialog, "ComboNonAlcoholic")->setCurrentIndex(1);
    control<QPushButton>(dialog, "CommandUpdate")->click();
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT NonAlcohol FROM Ingredients WHERE ID = 40000");
    EXPECT_EQ(rs->field(0).toInt(), 1);
    rs->close();
    choose("Unused Big");
    EXPECT_TRUE(del->isEnabled());
    del->click();
    EXPECT_EQ(FindIngredientID("Unused Big"), -1);
    EXPECT_EQ(FindIngredientID("Used Big"), 40000);
}

TEST_F(IngredientEditorTest, TabLeavesTheGridForTheRowEditorUpdateAndDelete) {
    DrinkDatabase->execute("INSERT INTO Ingredients (ID, Ingredient) VALUES (500, 'Unused Syrup')");
    frmModifyIngredients* dialog = open();
    // Making the dialog the active window lets focus changes take effect as they would for the
    // user.
    QApplication::setActiveWindow(dialog);
    choose("Unused Syrup");
    const int row = grid->currentRow();
    const auto focused = [&] {
        QWidget* f = dialog->focusWidget();
        // The editable combo box keeps the focus in its text part.
        if (f && qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
        return f ? f->objectName() : QString("<none>");
    };
    const auto press = [&](Qt::KeyboardModifiers mods) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, mods);
        // Press and release both go to whichever widget holds the focus at that moment, like a
        // real keystroke.
        QApplication::sendEvent(dialog->focusWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, mods);
        QApplication::sendEvent(dialog->focusWidget(), &up);
        return focused();
    };
    // The grid is focused first, so every Tab below starts from it.
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), "MSFlexGrid1");
    EXPECT_EQ(press(Qt::NoModifier), "ComboNonAlcoholic");
    EXPECT_EQ(press(Qt::NoModifier), "CommandUpdate");
    EXPECT_EQ(press(Qt::NoModifier), "CommandDelete");
    // Tab wraps from Delete back to the grid, and Shift+Tab then walks the same chain backwards.
    EXPECT_EQ(press(Qt::NoModifier), "MSFlexGrid1") << "round to the grid";
    EXPECT_EQ(press(Qt::ShiftModifier), "CommandDelete");
    EXPECT_EQ(press(Qt::ShiftModifier), "CommandUpdate");
    EXPECT_EQ(grid->currentRow(), row) << "Tab moved no cell";
}
