/*
 * Tests of the main window's drink-list views, run against a fixture that starts the window and
 * sets flags on three ingredients. Each test drives a view menu handler, LoadDrinks or the search
 * box, then checks the listed entries, the cached answer, the status-bar panel, the progress bar,
 * the checked menu item and the saved selection. Several tests compare the window's list with an
 * independent computation (viewByDrinkTests, everyName) rather than fixed names. Tests share the
 * message-box script, the do-events observer and the tick-count source; a test that installs an
 * observer clears it before the next handler call that should run without it.
 */
#include "DrinkListCache.h"
#include "Drinks.h"
#include "HandlerGuard.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "TickCount.h"
#include "frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>


// Fixture for every test below: the base SetUp runs first, then start() opens the window, then the
// three ingredient flags are set; the expected lists such as SCREWDRIVER or VIRGIN MARY depend on
// these flags.
class ViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        frmMain& started = start();
        main = &started;
        SetIngredientFlags("Vodka", true, false);
        SetIngredientFlags("Orange Juice", true, true);
        SetIngredientFlags("Tomato Juice", true, true);
    }
    // Set in SetUp from the window start() returned, so each test reads it through *main.
    frmMain* main = nullptr;
};

// Runs each computed view twice: the first call must build and cache the list, and the second must
// take the cached path and give the same names. The saved selection codes 2, 3 and 4 identify the
// three views.
TEST_F(ViewTest, ComputedAndCachedPathsGiveTheSameList) {
    frmMain& m = *main;
    struct Case {
        void (frmMain::*handler)();
        const char* flag;
        const char* item;
        QString code;
        QStringList expected;
    } cases[] = {
        {&frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock",
         "mnuView_SearchDrinksAvailableWithCurrentStock", "2", {"ORANGE JUICE ON ICE", "SCREWDRIVER"}},
        {&frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click, "NonAlcoholic", "mnuView_SearchAllNonAlcoholicDrinks", "3",
         {"ORANGE JUICE ON ICE", "VIRGIN MARY"}},
        {&frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click, "CurrentStockNonAlcoholic",
         "mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock", "4", {"ORANGE JUICE ON ICE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A fresh fixture has no cached list for this view, so the first call is the computed one.
        EXPECT_FALSE(IsDrinkListCached(c.flag));
        (m.*c.handler)();
        EXPECT_EQ(entries(m), c.expected);
        EXPECT_TRUE(IsDrinkListCached(c.flag));
        EXPECT_EQ(checkedView(m), c.item);
        EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListSelection").toString(), c.code);
        (m.*c.handler)();  // cached path
        EXPECT_EQ(entries(m), c.expected);
        // Even on the cached path the load time is shown, the timer that clears it is armed and
        // the Exit item is enabled again.
        EXPECT_TRUE(m.StatusBar1()->panelText(1).startsWith("Drinks loaded in "));
        EXPECT_TRUE(m.TimerClearPerformance.isActive());
        EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    }
    // None of the six runs showed a message box.
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    // View 4 gives the same list from the non-alcoholic cache's candidates.
    InvalidateStockCaches();
    m.mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    EXPECT_EQ(entries(m), QStringList({"ORANGE JUICE ON ICE"}));
}

// With every CurrentStock flag cleared, the stock view shows a message and an empty list and
// caches nothing, so the second round shows the message again: two boxes in all.
TEST_F(ViewTest, EmptyStockShowsItsMessageEveryTime) {
    frmMain& m = *main;
    ExecuteSQL("UPDATE Ingredients SET CurrentStock = 0");
    for (int round = 0; round < 2; ++round) {
        m.mnuView_SearchDrinksAvailableWithCurrentStock_Click();
        EXPECT_TRUE(entries(m).isEmpty());
        EXPECT_FALSE(IsDrinkListCached("CurrentStock"));
    }
    ASSERT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "You need at least one ingredient in the current stock list to use this feature");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Stock List Is Empty");
    EXPECT_TRUE(m.StatusBar1()->panelText(1).startsWith("Drinks loaded in "));

    // View 4 has its own wording, which becomes the third box.
    m.mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 3);
    EXPECT_EQ(MsgBoxScript::shown()[2].prompt,
              "You need at least one non-alcoholic ingredient in the current stock list to use this feature");

    // No non-alcoholic ingredient at all: no message, and the empty view is cached.
    ExecuteSQL("UPDATE Ingredients SET NonAlcohol = 0");
    // Here the empty result is a real answer: no message, and the cache is written.
    m.mnuView_SearchAllNonAlcoholicDrinks_Click();
    EXPECT_TRUE(entries(m).isEmpty());
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));
    EXPECT_EQ(MsgBoxScript::shown().size(), 3);
}

// The fixture keeps the seven drinks with ID up to 7; the extras make 499 and 1000 rows. A yield
// happens every 500 rows, so 499 rows never yield and 1000 rows yield at 500 and 1000.
TEST_F(ViewTest, ProgressMovesAndYieldsEvery500Rows) {
    frmMain& m = *main;
    struct Case {
        int extra;
        QList<int> values;
    } cases[] = {{492, {}}, {993, {500, 1000}}};  // 499 and 1000 drinks in all
    for (const Case& c : cases) {
        // Resets to the seven base drinks so the second case does not count the first case's
        // extras.
        ExecuteSQL("DELETE FROM Drinks WHERE ID > 7");
        AddManyDrinks(c.extra, "BULK", "Vodka");
        QList<int> seen;
        // Records the bar's value at each yield.
        SetDoEventsObserver([&] { seen << m.ProgressBar1()->value(); });
        m.ProgressBar1()->reset();
        m.mnuView_ShowAllDrinks_Click();
        SetDoEventsObserver(nullptr);
        EXPECT_EQ(seen, c.values);
        // The bar's maximum is the row count plus 100, e.g. 7 + 993 + 100 = 1100.
        EXPECT_EQ(m.ProgressBar1()->maximum(), 7 + c.extra + 100);
        EXPECT_EQ(entries(m).size(), 7 + c.extra);
        EXPECT_FALSE(m.ProgressBar1()->isVisible());
    }
    // Favourites never yield; they move the bar on every row.
    int yields = 0;
    SetDoEventsObserver([&] { ++yields; });
    ExecuteSQL("UPDATE Drinks SET Favorite = 1");
    m.mnuView_ShowFavorites_Click();
    EXPECT_EQ(yields, 0);
    // All 1000 drinks are favourites: the bar reaches 1000 with a maximum of 1002, the count plus
    // two rather than plus 100.
    EXPECT_EQ(m.ProgressBar1()->value(), 1000);
    EXPECT_EQ(m.ProgressBar1()->maximum(), 1002);
}

// Dropping CachedDrinks makes the non-alcoholic view fail. Triggering the menu action runs it
// through the handler guard, which reports the error in one box and leaves Exit enabled and the
// list visible.
TEST_F(ViewTest, FailedLoadLeavesTheMenusUsable) {
    frmMain& m = *main;
    ExecuteSQL("DROP TABLE CachedDrinks");
    MsgBoxScript::expectError("no such table: CachedDrinks");
    MenuItem(m, "mnuView_SearchAllNonAlcoholicDrinks")->trigger();  // through the handler guard
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_TRUE(m.lstDrinks()->isVisibleTo(&m));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);  // reported, not fatal
}

TEST_F(ViewTest, LoadTimeIsClearedOnceUnlessReplaced) {
    frmMain& m = *main;
    quint32 now = 1000;
    // A fixed tick count makes the elapsed time zero, hence "0 Seconds".
    SetTickCountSource([&] { return now; });
    m.mnuView_ShowAllDrinks_Click();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "Drinks loaded in 0 Seconds");
    // The timer clears its own load-time text and stops.
    m.TimerClearPerformance_Timer();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "");
    EXPECT_FALSE(m.TimerClearPerformance.isActive());
    m.mnuView_ShowAllDrinks_Click();
    // When other text has replaced the load time, the timer leaves that text alone.
    m.StatusBar1()->setPanelText(1, "Loading Please Wait.....");
    m.TimerClearPerformance_Timer();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "Loading Please Wait.....");
}

// LoadDrinks(false) reloads whichever view is checked. With Favorites checked, a drink marked
// favourite after the first load appears, named with the " 0000" suffix AddManyDrinks adds.
TEST_F(ViewTest, LoadDrinksFollowsTheCheckedItem) {
    frmMain& m = *main;
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE Name = ?", {EncodeText("KIR")});
    m.mnuView_ShowFavorites_Click();
    AddManyDrinks(1, "NEW", "Gin");
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE Name = ?", {EncodeText("NEW 0000")});
    m.LoadDrinks(false);
    EXPECT_EQ(entries(m), QStringList({"KIR", "NEW 0000"}));
    for (const char* item : {"mnuView_ShowFavorites"}) MenuItem(m, item)->setChecked(false);
    m.LoadDrinks(false);  // nothing checked: nothing changes
    EXPECT_EQ(entries(m).size(), 2);
}

TEST_F(ViewTest, SearchBoxJumpsToTheFirstMatch) {
    frmMain& m = *main;
    // The digit makes "7 AND 0000" sort before every letter, so it is the first entry.
    AddManyDrinks(1, "7 AND", "Gin");
    m.mnuView_ShowAllDrinks_Click();
    auto* box = m.findChild<QLineEdit*>("txtSearch");
    // Sets the box, calls the key-up handler directly and returns the selected entry's text.
    auto type = [&](const QString& text) {
        box->setText(text);
        m.txtSearch_KeyUp(0, 0);
        return m.lstDrinks()->Text();
    };
    EXPECT_EQ(type("ma"), "MANHATTAN");
    EXPECT_EQ(type("GIN"), "GIN AND TONIC");
    EXPECT_EQ(type(""), "7 AND 0000");   // empty box: the first entry
    EXPECT_EQ(type("Q"), "7 AND 0000");  // no such letter: selection stays
    select(m, "KIR");
    EXPECT_EQ(type("   "), "KIR");       // blanks only: nothing new
    // A digit has no letter-index entry, so the scan starts at the first row.
    EXPECT_EQ(type("7"), "7 AND 0000");  // digits scan from the start
    // No entry starts with KIRSCH, so the selection made by "7" stays.
    EXPECT_EQ(type("KIRSCH"), "7 AND 0000");
    select(m, "KIR");
    // Starting from KIR, typing "o" still jumps to the first O entry.
    EXPECT_EQ(type("o"), "ORANGE JUICE ON ICE");
}

// 600 extra drinks carry the load past its 500th-row yield, where the observer throws. RunGuarded
// reports the error once; afterwards Exit is enabled, the bar is hidden and the window can close.
TEST_F(ViewTest, ALoadStoppedInAnyHandlerUnlocksTheWindow) {
    frmMain& m = *main;
    AddManyDrinks(600, "BULK", "Gin");
    SetDoEventsObserver([] { throw std::runtime_error("stopped"); });
    MsgBoxScript::expectError("stopped");
    RunGuarded([&] { m.LoadDrinks(false); });  // as an editor's reload would
    SetDoEventsObserver(nullptr);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_FALSE(m.ProgressBar1()->isVisible());
    EXPECT_TRUE(m.close());
}

namespace {
// A computed view as the drink-by-drink procedure gives it: the candidates of
// the view's join, each tested one query at a time.
QStringList viewByDrinkTests(int view) {
    // Joins each drink through its DrinkInfo lines to its ingredients; the candidates are drinks
    // with at least one line whose ingredient has the view's flag.
    const QString join = "SELECT Drinks.Name, Drinks.ID FROM (Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID) "
                         "INNER JOIN Ingredients ON DrinkInfo.IngID = Ingredients.ID ";
    QString candidates;
    std::shared_ptr<HashTable> set;
    // View numbers 2, 3 and 4 are the saved-selection codes for stock, non-alcoholic and
    // non-alcoholic-in-stock.
    if (view == 2) {
        candidates = join + "WHERE Ingredients.CurrentStock=1 GROUP BY Drinks.Name, Drinks.ID";
        set = BuildIngredientSet(true, false);
    } else if (view == 3) {
        candidates = join + "WHERE Ingredients.NonAlcohol=1 GROUP BY Drinks.Name, Drinks.ID";
        set = BuildIngredientSet(false, false);
    } else {
        candidates = join + "WHERE Ingredients.NonAlcohol=1 AND Ingredients.CurrentStock=1 GROUP BY Drinks.Name, Drinks.ID";
        set = BuildIngredientSet(false, true);
    }
    QStringList names;
    for (RecordsetPtr rs = OpenReadOnlyRecordset(candidates); !rs->eof(); rs->moveNext())
        if (IsDrinkInStock(CLng(rs->field(1)), *set)) names << DecodeText(rs->field(0));
    SortNoCase(names);
    return names;
}
}  // namespace

TEST_F(ViewTest, ComputedViewsListWhatTheDrinkTestsList) {
    frmMain& m = *main;
    const qint16 oj = qint16(FindIngredientID("Orange Juice"));
    SetIngredientFlags("Gin", true, false);
    AddDrink(50, "EMPTY", 5, "", "", "", "", "", "");  // no lines
    AddDrink(51, "GHOST", 5, "", "", "", "", "", "");
    AddDrinkIngredient(51, 999, "1 oz");  // ingredient row missing
    AddDrinkIngredient(51, oj, "1 oz");
    AddDrink(52, "NO INGREDIENT", 5, "", "", "", "", "", "");
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID) VALUES (52, NULL)");
    AddDrinkIngredient(52, oj, "1 oz");
    AddDrink(53, "APART", 5, "", "", "", "", "", "");  // its lines not together
    AddDrinkIngredient(53, oj, "1 oz");
    AddDrinkIngredient(50, 0, "");  // hands drink 50 a line after all
    AddDrinkIngredient(53, qint16(FindIngredientID("Tomato Juice")), "1 oz");
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient, CurrentStock, NonAlcohol) VALUES (500000000, 'Huge', 1, 1)");
    AddManyDrinks(520, "BULK", "Orange Juice");  // past the first yield
    // Stale answers everywhere: the views must take drinks out as well as add them.
    QList<qint32> even;
    for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID FROM Drinks WHERE ID % 2 = 0"); !rs->eof(); rs->moveNext())
        even << CLng(rs->field(0));
    // Seeds each view's cache with every even-ID drink, so a view that only added drinks to a
    // stale answer would keep the wrong ones.
    for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) StoreInView(view, even);

    // keyword is the filter passed to CountRecords for the expected bar maximum. View 4 runs
    // twice: once with the non-alcoholic cache valid and once with it invalidated.
    struct Case {
        void (frmMain::*handler)();
        int view;
        const char* keyword;
    } cases[] = {
        {&frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, 2, "CurrentStock"},
        {&frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click, 3, ""},
        // View 4 takes its candidates from the valid non-alcoholic cache, then from the recipes.
        {&frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click, 4, "NonAlcoholicKnown"},
        {&frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click, 4, "CurrentStockNoAlcohol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        InvalidateStockCaches();
        // For the second view-4 case the non-alcoholic cache is dropped too, so candidates come
        // from the recipes.
        if (QString(c.keyword) == "CurrentStockNoAlcohol") InvalidateNonAlcoholicCaches();
        QList<int> yields;
        SetDoEventsObserver([&] { yields << m.ProgressBar1()->value(); });
        (m.*c.handler)();
        SetDoEventsObserver(nullptr);
        const QStringList expected = viewByDrinkTests(c.view);
        EXPECT_EQ(entries(m), expected);
        // The maximum is the candidate count under that filter plus 100.
        EXPECT_EQ(m.ProgressBar1()->maximum(), int(CountRecords("Drinks", c.keyword)) + 100);
        ASSERT_FALSE(yields.isEmpty());
        EXPECT_EQ(yields.first(), 500);  // the 500th candidate, then the cache write's
        const char* flag = c.view == 2 ? "CurrentStock" : c.view == 3 ? "NonAlcoholic" : "CurrentStockNonAlcoholic";
        QStringList cached;
        // The cached answer holds drink IDs. Mapped to names and sorted, they must equal the fresh
        // computation, which shows the stale even IDs were removed.
        for (const QString& id : ViewAnswer(flag)) cached << DecodeText(ReadDrinkById(id.toInt())->name);
        SortNoCase(cached);
        EXPECT_EQ(cached, expected);
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// A view that fails part way must restore the previous list, its checked item and its saved code
// "1", clear the status panel, hide the bar and leave no cached answer.
TEST_F(ViewTest, AFailedViewPutsBackTheListItReplaced) {
    frmMain& m = *main;
    m.mnuView_ShowAllDrinks_Click();
    const QStringList before = entries(m);
    // The non-alcoholic view stops at its first yield.
    SetDoEventsObserver([] { throw RuntimeError(Err::Database, QStringLiteral("disk I/O error")); });
    MsgBoxScript::expectError("disk I/O error");
    MenuItem(m, "mnuView_SearchAllNonAlcoholicDrinks")->trigger();
    SetDoEventsObserver(nullptr);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("disk I/O error"));
    EXPECT_EQ(m.StatusBar1()->panelText(1), "");
    EXPECT_EQ(entries(m), before);
    EXPECT_EQ(checkedView(m), "mnuView_ShowAllDrinks");
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListSelection").toString(), "1");
    EXPECT_FALSE(m.ProgressBar1()->isVisible());
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_FALSE(IsDrinkListCached("NonAlcoholic"));
    // The search box finds the entries again.
    m.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText("kir");
    m.txtSearch_KeyUp(0, 0);
    EXPECT_EQ(m.lstDrinks()->Text(), "KIR");
}

// With the Settings row deleted, the view still runs without a message and still caches its
// answer.
TEST_F(ViewTest, AMissingSettingsRowIsMadeAgain) {
    frmMain& m = *main;
    ExecuteSQL("DELETE FROM Settings");
    MenuItem(m, "mnuView_SearchAllNonAlcoholicDrinks")->trigger();
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(entries(m), QStringList({"ORANGE JUICE ON ICE", "VIRGIN MARY"}));
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));
}

TEST_F(ViewTest, ListsSortAccentedLettersBesideTheirBaseLetter) {
    frmMain& m = *main;
    for (const char* name : {"PINK LADY", "PIÑA COLADA", "PINA FRIA", "ÉCLAIR", "EGGNOG", "EAGLE", "pisco sour", "ÆBLE"})
        AddManyDrinks(1, QString::fromUtf8(name), "Gin");
    m.mnuView_ShowAllDrinks_Click();
    QStringList names;
    for (const QString& e : entries(m)) names << (e.endsWith(" 0000") ? e.chopped(5) : e);
    EXPECT_EQ(names, QStringList({"ÆBLE", "BOURBON SOUR", "EAGLE", "ÉCLAIR", "EGGNOG", "GIN AND TONIC", "KIR", "MANHATTAN",
                                  "ORANGE JUICE ON ICE", "PIÑA COLADA", "PINA FRIA", "PINK LADY", "pisco sour",
                                  "SCREWDRIVER", "VIRGIN MARY"}));
    // Each capital letter's first entry, accented and lower-case names passed over.
    EXPECT_EQ(LetterIndex[5], 2);    // EAGLE, before ÉCLAIR
    EXPECT_EQ(LetterIndex[16], 9);   // PIÑA COLADA
    // Each pair is checked both ways, so LessNoCase must be strict. A case tie puts upper before
    // lower case, PINA precedes PIÑA, and "B 52" precedes "B-52".
    for (const auto& [a, b] : {std::pair{"Añejo Rum", "Aromatic Bitters"}, {"abc", "ABD"}, {"ABC", "abc"}, {"PINA", "PIÑA"},
                               {"STRASSE", "STRAßE Z"}, {"B 52", "B-52"}}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(LessNoCase(QString::fromUtf8(a), QString::fromUtf8(b)));
        EXPECT_FALSE(LessNoCase(QString::fromUtf8(b), QString::fromUtf8(a)));
    }
}

// The search box answers as a scan from the letter index comparing the
// upper-cased beginning of each entry would.
TEST_F(ViewTest, SearchBoxAnswersAsTheScanFromTheLetterIndex) {
    frmMain& m = *main;
    for (const char* name : {"PIÑA COLADA", "PINA FRIA", "ÉCLAIR", "EAGLE", "pisco sour", "STRAßE", "7 AND 7", " BLANK"})
        AddManyDrinks(1, QString::fromUtf8(name), "Gin");
    m.mnuView_ShowAllDrinks_Click();
    const QStringList list = entries(m);
    const auto scan = [&](const QString& text) {
        // The prefix length comes from the trimmed text, but the comparison uses the text as
        // typed.
        const int n = int(Trim(text).size());
        int start = 0;
        // Only a first character that upper-cases to A–Z takes a start from the letter index;
        // digits, blanks, É and "#" scan from row 0.
        if (n > 0 && text.at(0).toUpper() >= 'A' && text.at(0).toUpper() <= 'Z')
            start = LetterIndex[size_t(text.at(0).toUpper().unicode() - 'A' + 1)];
        for (int i = start; i < list.size(); ++i)
            if (QString::localeAwareCompare(list.at(i).left(n).toUpper(), text.toUpper()) == 0) return i;
        return -1;
    };
    for (const char* typed : {"", " ", "  ", "p", "pi", "piñ", "PIN", "pina", "pis", "é", "éc", "ec", "e", "straß",
                              "strasse", "7", "7 and 7 0", "7 AND 7 00000", "zz", "#", "ma ", " b", "k", "Ki", "kir 0"}) {
        const QString text = QString::fromUtf8(typed);
        SCOPED_TRACE(typed);
        // Clearing the selection first means a "no match" result reads as -1, not as a selection
        // left from the previous string.
        m.lstDrinks()->setListIndex(-1);
        m.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(text);
        m.txtSearch_KeyUp(0, 0);
        EXPECT_EQ(m.lstDrinks()->ListIndex(), scan(text));
    }
}

// Show All reuses its sorted names only while no drink's name changed: after
// every kind of change, through the program's connection or another, the list
// is the one a fresh read and sort of every name gives.
TEST_F(ViewTest, ShowAllListsEveryChangeToTheDrinksNames) {
    frmMain& m = *main;
    // Reference list: every name read afresh and sorted with the window's order.
    const auto everyName = [] {
        QStringList names;
        for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Name FROM Drinks"); !rs->eof(); rs->moveNext())
            names << DecodeText(rs->field(0));
        SortNoCase(names);
        return names;
    };
    const auto byAnother = [](const QString& sql, const QVariantList& params = {}) {
        // A second connection, so the change arrives without going through the program's
        // connection.
        std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
        params.isEmpty() ? other->executeScript(sql) : other->execute(sql, params);
    };
    const auto rolledBack = [](const QString& sql, const QVariantList& params) {
        // The rename runs inside a Transaction scope; the case name says it is rolled back.
        Transaction tx(DrinkDatabase);
        ExecuteSQL(sql, params);
    };
    const QString rename = "UPDATE Drinks SET Name = ? WHERE ID = ?";
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"none", [] {}},
        {"added", [] { AddDrink(100, "AARDVARK", 5, "", "", "", "", "", ""); }},
        {"renamed", [&] { ExecuteSQL(rename, {EncodeText("ZOMBIE"), 100}); }},
        {"deleted", [] { ExecuteSQL("DELETE FROM Drinks WHERE ID = 100"); }},
        {"imported in one transaction", [] { AddManyDrinks(30, "IMPORTED", "Gin"); }},
        {"a flag changed, no name", [] { ExecuteSQL("UPDATE Drinks SET Favorite = 1"); }},
        {"renamed and rolled back", [&] { rolledBack(rename, {EncodeText("QUIT"), 1}); }},
        {"renamed by another program", [&] { byAnother(rename, {EncodeText("MAI TAI"), 1}); }},
        {"added by another program", [&] {
             byAnother("INSERT INTO Drinks (ID, Name, Description, GlassType) VALUES (200, ?, '', 5)", {EncodeText("NEGRONI")});
         }},
        {"deleted by another program", [&] { byAnother("DELETE FROM Drinks WHERE ID = 200"); }},
        {"the table made again by another program", [&] {
             // Reads the table's CREATE statement so the other connection can rebuild Drinks with
             // the same schema, without drink 2.
             RecordsetPtr rs = OpenReadOnlyRecordset("SELECT sql FROM sqlite_master WHERE name = 'Drinks'");
             const QString create = rs->field(0).toString();
             rs->close();
             byAnother("ALTER TABLE Drinks RENAME TO Old; " + create +
                       "; INSERT INTO Drinks SELECT * FROM Old WHERE ID <> 2; DROP TABLE Old");
         }},
        {"added after the table was made again", [] { AddDrink(300, "BELLINI", 5, "", "", "", "", "", ""); }},
        {"the database opened again", [] {
             // Reconnects, then changes a name through the new connection.
             ConnectDatabase();
             ExecuteSQL("DELETE FROM Drinks WHERE ID = 300");
         }},
        {"more changes than are patched in", [] { AddManyDrinks(1200, "BULK", "Gin"); }},
        {"added, renamed twice and deleted in turn", [&] {
             AddDrink(100001, "BRAMBLE", 5, "", "", "", "", "", "");
             AddDrink(100002, "BRAMBLE", 5, "", "", "", "", "", "");
             ExecuteSQL(rename, {EncodeText("crème"), 100001});
             ExecuteSQL(rename, {EncodeText("AVIATION"), 100001});
             ExecuteSQL("DELETE FROM Drinks WHERE ID = 100002");
         }},
        {"a drink without a name", [] { ExecuteSQL("INSERT INTO Drinks (ID) VALUES (100003)"); }},
        {"its name given", [&] { ExecuteSQL(rename, {EncodeText("NAMED AT LAST"), 100003}); }},
    };
    // Loads once before the cases, so the "none" case exercises reuse of the stored names.
    m.mnuView_ShowAllDrinks_Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        m.mnuView_ShowAllDrinks_Click();
        EXPECT_EQ(entries(m), everyName());
        // A second load with nothing changed must give the same list.
        m.mnuView_ShowAllDrinks_Click();  // and again with nothing changed
        EXPECT_EQ(entries(m), everyName());
        EXPECT_TRUE(m.StatusBar1()->panelText(1).startsWith("Drinks loaded in "));
    }
    // Drink 1 keeps the name another connection gave it, since the earlier rename was rolled back.
    EXPECT_TRUE(entries(m).contains("MAI TAI"));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(ViewTest, TabFromTheSearchBoxReachesTheDrinkList) {
    frmMain& m = *main;
    // The window is shown and made active so focus changes are delivered.
    m.show();
    QApplication::setActiveWindow(&m);
    auto* box = m.findChild<QLineEdit*>("txtSearch");
    box->setFocus(Qt::TabFocusReason);
    // Tab must move focus from the search box straight to the drink list.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(box, &tab);
    EXPECT_EQ(QApplication::focusWidget(), m.lstDrinks());
}
