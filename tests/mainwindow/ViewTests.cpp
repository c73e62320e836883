#include "DrinkListCache.h"
#include "HandlerGuard.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "MainWindowFixture.h"
#include "TickCount.h"

#include <QLineEdit>
#include <QProgressBar>


class ViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main = &start();
        SetIngredientFlags("Vodka", true, false);
        SetIngredientFlags("Orange Juice", true, true);
        SetIngredientFlags("Tomato Juice", true, true);
    }
    frmMain* main = nullptr;
};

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
        EXPECT_FALSE(IsDrinkListCached(c.flag));
        (m.*c.handler)();
        EXPECT_EQ(entries(m), c.expected);
        EXPECT_TRUE(IsDrinkListCached(c.flag));
        EXPECT_EQ(checkedView(m), c.item);
        EXPECT_EQ(GetRegistryValue(SettingsKey(), "saveDrinkListSelection").toString(), c.code);
        (m.*c.handler)();  // cached path
        EXPECT_EQ(entries(m), c.expected);
        EXPECT_TRUE(m.StatusBar1()->panelText(1).startsWith("Drinks loaded in "));
        EXPECT_TRUE(m.TimerClearPerformance.isActive());
        EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    // View 4 gives the same list from the non-alcoholic cache's candidates.
    InvalidateStockCaches();
    m.mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    EXPECT_EQ(entries(m), QStringList({"ORANGE JUICE ON ICE"}));
}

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

    m.mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 3);
    EXPECT_EQ(MsgBoxScript::shown()[2].prompt,
              "You need at least one non-alcoholic ingredient in the current stock list to use this feature");

    // No non-alcoholic ingredient at all: no message, and the empty view is cached.
    ExecuteSQL("UPDATE Ingredients SET NonAlcohol = 0");
    m.mnuView_SearchAllNonAlcoholicDrinks_Click();
    EXPECT_TRUE(entries(m).isEmpty());
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));
    EXPECT_EQ(MsgBoxScript::shown().size(), 3);
}

TEST_F(ViewTest, ProgressMovesAndYieldsEvery500Rows) {
    frmMain& m = *main;
    struct Case {
        int extra;
        QList<int> values;
    } cases[] = {{492, {}}, {993, {500, 1000}}};  // 499 and 1000 drinks in all
    for (const Case& c : cases) {
        ExecuteSQL("DELETE FROM Drinks WHERE ID > 7");
        AddManyDrinks(c.extra, "BULK", "Vodka");
        QList<int> seen;
        SetDoEventsObserver([&] { seen << m.ProgressBar1()->value(); });
        m.ProgressBar1()->reset();
        m.mnuView_ShowAllDrinks_Click();
        SetDoEventsObserver(nullptr);
        EXPECT_EQ(seen, c.values);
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
    EXPECT_EQ(m.ProgressBar1()->value(), 1000);
    EXPECT_EQ(m.ProgressBar1()->maximum(), 1002);
}

TEST_F(ViewTest, FailedLoadLeavesTheMenusUsable) {
    frmMain& m = *main;
    ExecuteSQL("DROP TABLE Settings");
    MenuItem(m, "mnuView_SearchAllNonAlcoholicDrinks")->trigger();  // through the handler guard
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_TRUE(m.lstDrinks()->isVisibleTo(&m));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);  // reported, not fatal
}

TEST_F(ViewTest, LoadTimeIsClearedOnceUnlessReplaced) {
    frmMain& m = *main;
    quint32 now = 1000;
    SetTickCountSource([&] { return now; });
    m.mnuView_ShowAllDrinks_Click();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "Drinks loaded in 0 Seconds");
    m.TimerClearPerformance_Timer();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "");
    EXPECT_FALSE(m.TimerClearPerformance.isActive());
    m.mnuView_ShowAllDrinks_Click();
    m.StatusBar1()->setPanelText(1, "Loading Please Wait.....");
    m.TimerClearPerformance_Timer();
    EXPECT_EQ(m.StatusBar1()->panelText(1), "Loading Please Wait.....");
}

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
    AddManyDrinks(1, "7 AND", "Gin");
    m.mnuView_ShowAllDrinks_Click();
    auto* box = m.findChild<QLineEdit*>("txtSearch");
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
    EXPECT_EQ(type("7"), "7 AND 0000");  // digits scan from the start
    EXPECT_EQ(type("KIRSCH"), "7 AND 0000");
    select(m, "KIR");
    EXPECT_EQ(type("o"), "ORANGE JUICE ON ICE");
}

TEST_F(ViewTest, ALoadStoppedInAnyHandlerUnlocksTheWindow) {
    frmMain& m = *main;
    AddManyDrinks(600, "BULK", "Gin");
    SetDoEventsObserver([] { throw std::runtime_error("stopped"); });
    RunGuarded([&] { m.LoadDrinks(false); });  // as an editor's reload would
    SetDoEventsObserver(nullptr);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_FALSE(m.ProgressBar1()->isVisible());
    EXPECT_TRUE(m.close());
}
