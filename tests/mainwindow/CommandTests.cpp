/*
 * Tests the main window's menu commands: deleting, favourites, the shopping list, resetting the
 * database, the save-on-exit setting, refusing to close during a load, and unloading forms. The
 * message-box answers are queued beforehand, and the shown prompts are checked afterwards. rows()
 * reads single values straight from the database. Some tests force storage failures with a blocked
 * settings folder or a FullDisk, and they check that the setting's tick and its file stay
 * consistent.
 */
#include "../platform/FullDisk.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "TickCount.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QFile>
#include <QDialog>

namespace {
// Returns the first field of the first row as an int. It serves both COUNT(*) queries and reads of
// one flag column.
int rows(const QString& sql, const QVariantList& params = {}) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql, params);
    return int(rs->field(0).toLongLong());
}
}  // namespace

// The answer No keeps the drink and all seven entries. Yes removes the drink, its DrinkInfo lines
// and its entry and clears the selection, but the drink's text stays on display.
TEST_F(MainWindowTest, DeleteAsksAndRemovesRowLinesAndEntry) {
    frmMain& m = start();
    select(m, "MANHATTAN");
    const qint32 id = FindDrinkID("MANHATTAN");
    MsgBoxScript::queueAnswer(vbNo);
    m.mnuDelete_Click();
    EXPECT_EQ(FindDrinkID("MANHATTAN"), id);
    EXPECT_EQ(entries(m).size(), 7);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "Are you sure you want to permanately delete this drink?");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Delete Confirmation");

    MsgBoxScript::queueAnswer(vbYes);
    m.mnuDelete_Click();
    EXPECT_EQ(FindDrinkID("MANHATTAN"), -1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = ?", {id}), 0);
    EXPECT_FALSE(entries(m).contains("MANHATTAN"));
    EXPECT_EQ(m.lstDrinks()->ListIndex(), -1);
    EXPECT_EQ(m.lblDrinkText(), "MANHATTAN");  // still on display

    // Nothing selected: nothing asked.
    MsgBoxScript::shown().clear();
    m.mnuDelete_Click();
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// Two drinks differ only in letter case. Deleting the selected one must remove the lines of its
// own ID (900) and leave drink 901 with its one line.
TEST_F(MainWindowTest, DeleteTakesTheLinesOfTheRowItDeletes) {
    buildDatabase();
    ConnectDatabase();
    // Another tool stored a name that is not upper case, beside the drink
    // whose upper-case name it would be.
    const qint16 gin = qint16(FindIngredientID("Gin"));
    AddDrink(900, "Margarita", 5, "", "", "", "", "", "");
    AddDrinkIngredient(900, gin, "1 oz");
    AddDrinkIngredient(900, gin, "2 oz");
    AddDrink(901, "MARGARITA", 5, "", "", "", "", "", "");
    AddDrinkIngredient(901, gin, "3 oz");
    DrinkDatabase.reset();
    frmMain& m = start(false);
    select(m, "Margarita");
    ASSERT_EQ(m.lstDrinks()->Text(), "Margarita");
    MsgBoxScript::queueAnswer(vbYes);
    m.mnuDelete_Click();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Drinks WHERE ID = 900"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = 900"), 0);  // no orphan lines
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Drinks WHERE ID = 901"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = 901"), 1);  // the other drink keeps its line
    EXPECT_FALSE(entries(m).contains("Margarita"));
    EXPECT_TRUE(entries(m).contains("MARGARITA"));
}

// Removing a favourite from the all-drinks view keeps the entry, while in the favourites view the
// entry disappears. Choosing the favourites view also stores the view choice in
// saveDrinkListSelection.
TEST_F(MainWindowTest, FavouritesInAndOutOfTheFavouritesView) {
    frmMain& m = start();
    select(m, "KIR");
    m.mnuMarkAsFavorite_Click();
    EXPECT_EQ(rows("SELECT Favorite FROM Drinks WHERE Name = ?", {EncodeText("KIR")}), 1);
    EXPECT_TRUE(MenuItem(m, "mnuRemoveFromFavorites")->isVisible());
    m.mnuRemoveFromFavorites_Click();  // all-drinks view: the entry stays
    EXPECT_TRUE(entries(m).contains("KIR"));
    m.mnuMarkAsFavorite_Click();

    m.mnuView_ShowFavorites_Click();
    EXPECT_EQ(entries(m), QStringList({"KIR"}));
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListSelection").toString(), "5");
    select(m, "KIR");
    m.mnuRemoveFromFavorites_Click();
    EXPECT_TRUE(entries(m).isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Drinks WHERE Favorite = 1"), 0);
}

// With Gin in stock, adding GIN AND TONIC flags only Tonic Water.
TEST_F(MainWindowTest, ShoppingListTakesOnlyMissingIngredients) {
    frmMain& m = start();
    SetIngredientFlags("Gin", true, false);
    select(m, "GIN AND TONIC");
    m.mnuAddShoppingList_Click();
    EXPECT_EQ(rows("SELECT ShoppingList FROM Ingredients WHERE Ingredient = 'Gin'"), 0);
    EXPECT_EQ(rows("SELECT ShoppingList FROM Ingredients WHERE Ingredient = 'Tonic Water'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Ingredients WHERE ShoppingList = 1"), 1);
}

// Reset must clear every flag and invalidate all three cached drink lists.
TEST_F(MainWindowTest, ResetClearsFavouritesStockShoppingAndCaches) {
    frmMain& m = start();
    ExecuteSQL("UPDATE Drinks SET Favorite = 1");
    ExecuteSQL("UPDATE Ingredients SET CurrentStock = 1, ShoppingList = 1");
    for (const char* f : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) CacheDrinkList(f, {});
    m.mnuResetDatabase_Click();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Drinks WHERE Favorite = 1"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Ingredients WHERE CurrentStock = 1 OR ShoppingList = 1"), 0);
    for (const char* f : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) EXPECT_FALSE(IsDrinkListCached(f));
}

// Toggled once through the handler and once through the menu action. Each time, the stored value
// and the tick must agree.
TEST_F(MainWindowTest, SaveDrinkListOnExitToggles) {
    frmMain& m = start();
    m.mnuView_SaveDrinkListOnExit_Click();
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "1");
    EXPECT_TRUE(checked(m, "mnuView_SaveDrinkListOnExit"));
    MenuItem(m, "mnuView_SaveDrinkListOnExit")->trigger();  // through the menu as well
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListInExit").toString(), "0");
    EXPECT_FALSE(checked(m, "mnuView_SaveDrinkListOnExit"));
}

TEST_F(MainWindowTest, SaveDrinkListOnExitTicksOnlyWhatWasStored) {
    // The settings folder cannot be made: nothing can be stored.
    QFile blocker(home() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", (home() + "/blocked/config").toUtf8());
    frmMain& m = start();
    MsgBoxScript::shown().clear();
    MenuItem(m, "mnuView_SaveDrinkListOnExit")->trigger();
    EXPECT_FALSE(checked(m, "mnuView_SaveDrinkListOnExit"));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("could not be saved"));
}

TEST_F(MainWindowTest, SaveDrinkListOnExitOnAFullDiskKeepsTheSettings) {
    frmMain& m = start();
    // Makes the settings file larger than the full disk accepts, so rewriting it must fail.
    SetRegistryValue(SettingsKey(), "lastUpdate", QString(300, '1'), REG_SZ);  // more than the disk takes
    QFile file(RegistryKeyFile(SettingsKey()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    MsgBoxScript::shown().clear();
    {
        // The full disk lasts only for the trigger. The checks that follow need normal disk access
        // to read the file back.
        FullDisk full;
        MenuItem(m, "mnuView_SaveDrinkListOnExit")->trigger();
    }
    EXPECT_FALSE(checked(m, "mnuView_SaveDrinkListOnExit"));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("could not be saved"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// With 600 extra drinks the load calls the DoEvents observer. The tried flag makes the close
// attempt happen once, and afterwards the list holds 7 + 600 = 607 entries.
TEST_F(MainWindowTest, ClosingIsRefusedDuringALoad) {
    frmMain& m = start();
    AddManyDrinks(600, "BULK", "Gin");
    bool tried = false;
    SetDoEventsObserver([&] {
        if (tried) return;
        tried = true;
        EXPECT_FALSE(m.close());
    });
    m.mnuView_ShowAllDrinks_Click();
    EXPECT_TRUE(tried);
    ASSERT_FALSE(MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "Please wait for processing to complete and try again");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Can not exit at this time");
    EXPECT_EQ(MainForm(), &m);
    EXPECT_EQ(entries(m).size(), 607);
}

TEST_F(MainWindowTest, UnloadFormsClosesTheLatestFirst) {
    frmMain& m = start();
    QStringList closed;
    // Each Probe registers itself as a form and logs its name on close, unless refuse makes it
    // ignore the close.
    struct Probe : QDialog {
        FormRegistration reg{this};
        QStringList* log;
        bool refuse = false;
        void closeEvent(QCloseEvent* e) override {
            if (refuse) {
                e->ignore();
                return;
            }
            *log << objectName();
            e->accept();
        }
    };
    auto* a = new Probe;
    a->setObjectName("first");
    a->log = &closed;
    auto* b = new Probe;
    b->setObjectName("second");
    b->log = &closed;
    // Forms unload latest first, and the count of zero shows that the main window closes too.
    m.UnloadForms();
    EXPECT_EQ(closed, QStringList({"second", "first"}));
    EXPECT_EQ(Forms::count(), 0);

    // A window that stays loaded stops the walk.
    frmMain& again = start();
    auto* stubborn = new Probe;
    stubborn->refuse = true;
    stubborn->log = &closed;
    // The stubborn window refuses, so exiting stops there with two forms left.
    again.mnuExit_Click();
    EXPECT_EQ(Forms::count(), 2);
    // Lets the remaining window close once the test ends.
    stubborn->refuse = false;
}
