/*
 * Tests the current-stock and shopping-list windows. Both show a left list (lstList) of unflagged
 * ingredients and a right list (lstStock) of ingredients flagged in one Ingredients column. The
 * helpers read and set the CurrentStock and ShoppingList flags directly, and they validate or test
 * the two stock-dependent drink-list caches. Each test therefore starts with Gin and Vodka in
 * stock and with Bitters and Lemon Juice on the shopping list. The tests then drive moves, saving,
 * cancelling, moving the shopping list into stock, printing and opening the windows from the menu,
 * and compare the stored flags and the cache state.
 */
#include "DrinkListCache.h"
#include "ListsFixture.h"
#include "frmCurrentStock.h"
#include "frmShoppingList.h"

#include <QPushButton>

namespace {
// Returns the names of the ingredients whose flag column is 1, sorted by name. The column name is
// pasted into the SQL, so it must be a real column name.
QStringList column(const QString& name) {
    QStringList out;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE %1 = 1 ORDER BY Ingredient").arg(name));
    for (; !rs->eof(); rs->moveNext()) out << rs->field(0).toString();
    return out;
}
// Clears the flag on every row first, so afterwards exactly the named ingredients are flagged. A
// name with no matching row changes nothing.
void mark(const QString& col, const QStringList& names) {
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 0").arg(col));
    for (const QString& n : names) ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 1 WHERE Ingredient = ?").arg(col), {n});
}
// Marks both stock-dependent views valid, so a test can tell whether an action invalidated them.
void validateStockCaches() {
    MarkViewValid("CurrentStock");
    MarkViewValid("CurrentStockNonAlcoholic");
}
// True only when both caches are still valid.
bool stockCachesValid() { return IsDrinkListCached("CurrentStock") && IsDrinkListCached("CurrentStockNonAlcoholic"); }
// Clicks the named button through the widget, the way a user would, rather than calling the
// handler directly.
void click(QWidget& w, const char* button) { w.findChild<QPushButton*>(button)->click(); }
}  // namespace

class StockEditorTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        mark("CurrentStock", {"Gin", "Vodka"});
        mark("ShoppingList", {"Bitters", "Lemon Juice"});
    }
};

// The fixture holds 15 ingredients. Two are in stock, which leaves 13 on the left.
TEST_F(StockEditorTest, LoadSplitsTheIngredientsAndSelectsEachFirstEntry) {
    frmCurrentStock& stock = Forms::get<frmCurrentStock>();
    EXPECT_EQ(stock.windowTitle(), "Current Stock");
    EXPECT_EQ(stock.lstStock()->items(), QStringList({"Gin", "Vodka"}));
    EXPECT_EQ(stock.lstList()->ListCount(), 13);
    EXPECT_FALSE(stock.lstList()->items().contains("Gin"));
    EXPECT_EQ(stock.lstList()->ListIndex(), 0);
    EXPECT_EQ(stock.lstStock()->ListIndex(), 0);

    frmShoppingList& shopping = Forms::get<frmShoppingList>();
    EXPECT_EQ(shopping.windowTitle(), "Shopping List");
    EXPECT_EQ(shopping.lstStock()->items(), QStringList({"Bitters", "Lemon Juice"}));
    EXPECT_EQ(shopping.lstList()->ListCount(), 13);
}

// Right after loading, the left selection is "Bitters" and the right one is "Gin", so Bitters is
// inserted at index 1. The left selection becomes -1 after a move.
TEST_F(StockEditorTest, MovesInsertBelowTheRightSelectionAndSortIntoTheLeft) {
    frmCurrentStock& w = Forms::get<frmCurrentStock>();
    ListBox* left = w.lstList();
    ListBox* right = w.lstStock();
    // Right after loading: the first left entry goes just below "Gin".
    w.cmdAdd_Click();
    EXPECT_EQ(right->items(), QStringList({"Gin", "Bitters", "Vodka"}));
    EXPECT_EQ(left->ListIndex(), -1);
    // Nothing selected on the left: nothing moves.
    w.cmdAdd_Click();
    EXPECT_EQ(right->ListCount(), 3);
    // Below "Vodka" even though that breaks the order; with no right
    // selection, at the top.
    left->setListIndex(int(left->items().indexOf("Celery")));
    right->setListIndex(2);
    w.lstList_DblClick();
    right->setListIndex(-1);
    left->setListIndex(int(left->items().indexOf("White Wine")));
    w.cmdAdd_Click();
    EXPECT_EQ(right->items(), QStringList({"White Wine", "Gin", "Bitters", "Vodka", "Celery"}));

    // Back to the left at its sorted place; the left selection follows its entry.
    left->setListIndex(int(left->items().indexOf("Tonic Water")));
    right->setListIndex(2);
    w.cmdRemove_Click();
    EXPECT_EQ(left->items().first(), "Bitters");
    EXPECT_EQ(left->Text(), "Tonic Water");
    EXPECT_FALSE(right->items().contains("Bitters"));
    right->setListIndex(-1);
    w.lstStock_DblClick();
    EXPECT_EQ(right->ListCount(), 4);
}

// The all-blank name sorts first on the left and is selected on load. Adding it must change
// neither the right list nor StockChanged.
TEST_F(StockEditorTest, ABlankEntryIsNeverMoved) {
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (900, '   ')");
    frmCurrentStock& w = Forms::get<frmCurrentStock>();
    ASSERT_EQ(w.lstList()->List(0), "   ");
    w.cmdAdd_Click();
    EXPECT_EQ(w.lstStock()->ListCount(), 2);
    EXPECT_FALSE(w.StockChanged);
}

// Each case resets the flags and caches first. Save closes the window, so the next case gets a
// fresh one. Undoing a move by hand still counts as a change and invalidates the caches.
TEST_F(StockEditorTest, SaveStoresExactlyTheRightListAndInvalidatesOnlyAfterAChange) {
    struct Case {
        const char* name;
        std::function<void(frmCurrentStock&)> edit;
        QStringList stored;
        bool cachesValid;
    };
    const QList<Case> cases = {
        {"no change", [](frmCurrentStock&) {}, {"Gin", "Vodka"}, true},
        {"a move undone by hand",
         [](frmCurrentStock& w) {
             // Bitters goes in below Gin at index 1, and is then removed from that index again.
             w.cmdAdd_Click();
             w.lstStock()->setListIndex(1);
             w.cmdRemove_Click();
         },
         {"Gin", "Vodka"}, false},
        {"a move", [](frmCurrentStock& w) { w.cmdAdd_Click(); }, {"Bitters", "Gin", "Vodka"}, false},
        {"Clear List", [](frmCurrentStock& w) { w.cmdClearList_Click(); }, {}, false},
    };
    for (const Case& c : cases) {
        mark("CurrentStock", {"Gin", "Vodka"});
        validateStockCaches();
        frmCurrentStock& w = Forms::get<frmCurrentStock>();
        c.edit(w);
        click(w, "cmdSave");
        EXPECT_EQ(Forms::find<frmCurrentStock>(), nullptr) << c.name << ": Save closes the window";
        EXPECT_EQ(column("CurrentStock"), c.stored) << c.name;
        EXPECT_EQ(stockCachesValid(), c.cachesValid) << c.name;
        QApplication::processEvents();
    }
}

// After Clear List the left list holds all 15 ingredients. Saving an empty shopping list leaves
// the stock caches valid.
TEST_F(StockEditorTest, ShoppingSaveAndCancel) {
    validateStockCaches();
    frmShoppingList& w = Forms::get<frmShoppingList>();
    w.cmdClearList_Click();
    EXPECT_EQ(w.lstStock()->ListCount(), 0);
    EXPECT_EQ(w.lstList()->ListCount(), 15);
    click(w, "cmdSave");
    EXPECT_EQ(column("ShoppingList"), QStringList());
    EXPECT_TRUE(stockCachesValid()) << "the shopping list never touches the cache";

    frmShoppingList& again = Forms::get<frmShoppingList>();
    again.lstList()->setListIndex(0);
    again.cmdAdd_Click();
    // Cancel closes the window without storing the unsaved add.
    click(again, "cmdCancel");
    EXPECT_EQ(Forms::find<frmShoppingList>(), nullptr);
    EXPECT_EQ(column("ShoppingList"), QStringList());
}

// The move reads the stored shopping list (Bitters, Lemon Juice) and adds it to the stored stock,
// which still includes Gin because the removal was not saved. The shown lists take in the moved
// entries but keep the unsaved removal, so the following Save drops Gin.
TEST_F(StockEditorTest, StockWindowMovesTheStoredShoppingListAndKeepsOtherEdits) {
    validateStockCaches();
    frmCurrentStock& w = Forms::get<frmCurrentStock>();
    // An unsaved edit: "Gin" back to the left list.
    w.cmdRemove_Click();
    ASSERT_EQ(w.lstStock()->items(), QStringList({"Vodka"}));
    click(w, "cmdMoveToCurrentStock");

    EXPECT_EQ(column("CurrentStock"), QStringList({"Bitters", "Gin", "Lemon Juice", "Vodka"}));
    EXPECT_EQ(column("ShoppingList"), QStringList());
    EXPECT_FALSE(stockCachesValid());
    EXPECT_NE(Forms::find<frmCurrentStock>(), nullptr) << "the window stays open";
    EXPECT_EQ(w.lstStock()->items(), QStringList({"Bitters", "Lemon Juice", "Vodka"}));
    EXPECT_FALSE(w.lstList()->items().contains("Bitters"));
    EXPECT_TRUE(w.lstList()->items().contains("Gin"));
    // Save stores what the lists show.
    click(w, "cmdSave");
    EXPECT_EQ(column("CurrentStock"), QStringList({"Bitters", "Lemon Juice", "Vodka"}));
}

// With nothing to move, the caches are invalidated only when StockChanged was already set.
// Unloading the window makes the next pass open a new one.
TEST_F(StockEditorTest, StockWindowMoveOfAnEmptyShoppingListInvalidatesOnlyWhenAlreadyChanged) {
    mark("ShoppingList", {});
    for (bool changedBefore : {false, true}) {
        validateStockCaches();
        frmCurrentStock& w = Forms::get<frmCurrentStock>();
        if (changedBefore) w.StockChanged = true;
        w.cmdMoveToCurrentStock_Click();
        EXPECT_EQ(column("CurrentStock"), QStringList({"Gin", "Vodka"}));
        EXPECT_EQ(stockCachesValid(), !changedBefore) << changedBefore;
        Forms::Unload(&w);
        QApplication::processEvents();
    }
}

// The shopping window moves what it shows, not what is stored. After Bitters is removed on screen,
// only Lemon Juice joins the stock, and the shown right list empties.
TEST_F(StockEditorTest, ShoppingWindowMovesTheShownListIntoStock) {
    validateStockCaches();
    frmShoppingList& w = Forms::get<frmShoppingList>();
    // Unsaved: "Bitters" leaves the shown list.
    w.cmdRemove_Click();
    w.cmdMoveToCurrentStock_Click();
    EXPECT_EQ(column("CurrentStock"), QStringList({"Gin", "Lemon Juice", "Vodka"}));
    EXPECT_EQ(column("ShoppingList"), QStringList());
    EXPECT_FALSE(stockCachesValid());
    EXPECT_EQ(w.lstStock()->ListCount(), 0);
    EXPECT_EQ(w.lstList()->ListCount(), 15);
    EXPECT_TRUE(w.lstList()->items().contains("Lemon Juice"));

    // After Clear List the move stores no stock and leaves the caches alone,
    // but still empties the stored shopping list.
    mark("ShoppingList", {"Celery"});
    validateStockCaches();
    w.cmdClearList_Click();
    w.cmdMoveToCurrentStock_Click();
    EXPECT_EQ(column("ShoppingList"), QStringList());
    EXPECT_EQ(column("CurrentStock"), QStringList({"Gin", "Lemon Juice", "Vodka"}));
    EXPECT_TRUE(stockCachesValid());
}

// Each printer dialog is queued before the print that opens it. The first asks for three copies,
// but only one document is printed.
TEST_F(StockEditorTest, EachWindowPrintsItsOwnListUnderItsTitle) {
    CommonDialogScript::queuePrinter(3);
    frmCurrentStock& current = Forms::get<frmCurrentStock>();
    const QStringList notInStock = current.lstList()->items();
    current.cmdPrintList_Click();
    CommonDialogScript::queuePrinter(1);
    frmShoppingList& shopping = Forms::get<frmShoppingList>();
    shopping.cmdPrintList_Click();
    shopping.cmdClearList_Click();
    CommonDialogScript::queuePrinter(1);
    shopping.cmdPrintList_Click();

    ASSERT_EQ(printed().size(), 3) << "one copy whatever the dialog asked";
    const QStringList stock = printed()[0].lines;
    // The title says what the page lists: the ingredients that are not in stock.
    EXPECT_EQ(stock.mid(0, 2), QStringList({"", "  Ingredients Not In Stock"}));
    QStringList listed;
    // Each listed ingredient is printed indented five blanks, which mid(5) strips off.
    for (const QString& line : stock.mid(2)) listed << line.mid(5);
    EXPECT_EQ(listed, notInStock);
    EXPECT_FALSE(listed.contains("Gin") || listed.contains("Vodka"));
    EXPECT_EQ(printed()[1].lines, QStringList({"", "  Shopping List", "     Bitters", "     Lemon Juice"}));
    EXPECT_EQ(printed()[2].lines, QStringList({"", "  Shopping List"}));

    // The first print's dialog is recorded with the settings shown here.
    const ShownCommonDialog dialog = CommonDialogScript::shown().first();
    EXPECT_EQ(dialog.kind, "printer");
    EXPECT_EQ(dialog.flags, 0x18000C);
    EXPECT_TRUE(dialog.printerDefault);
    EXPECT_TRUE(dialog.cancelError);
}

// A cancelled printer dialog shows no message and leaves the lists and StockChanged untouched.
TEST_F(StockEditorTest, ACancelledPrinterDialogPrintsNothingAndChangesNothing) {
    frmCurrentStock& w = Forms::get<frmCurrentStock>();
    CommonDialogScript::queueCancel();
    click(w, "cmdPrintList");
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    EXPECT_FALSE(w.StockChanged);
    EXPECT_EQ(w.lstStock()->ListCount(), 2);
}

// Each queued callback runs when its window is shown modally. The stock window adds Bitters and
// saves, and the shopping window cancels, so only the stock changes.
TEST_F(StockEditorTest, TheEditMenuOpensBothWindowsModally) {
    ModalScript::queue("frmCurrentStock", [](QDialog& d) {
        auto& w = static_cast<frmCurrentStock&>(d);
        w.cmdAdd_Click();
        click(w, "cmdSave");
    });
    MenuItem(*main, "mnuEditStock")->trigger();
    ModalScript::queue("frmShoppingList", [](QDialog& d) { click(d, "cmdCancel"); });
    MenuItem(*main, "mnuShoppingList")->trigger();
    EXPECT_EQ(ModalScript::shown(), QStringList({"frmCurrentStock", "frmShoppingList"}));
    EXPECT_EQ(column("CurrentStock"), QStringList({"Bitters", "Gin", "Vodka"}));
}
