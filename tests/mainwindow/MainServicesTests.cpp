/*
 * Tests shared main-window helpers outside any form. They cover the connection check against a
 * local fake HTTP server whose address is written into the settings file, the
 * amount-needs-ingredient check with scripted message boxes, and copying a list box into a combo.
 * They also cover Pause driven by an injected tick source and yield observer, and which menus the
 * menu lock disables.
 */
#include "FakeHttpServer.h"
#include "MainServices.h"
#include "MainWindowFixture.h"
#include "ProgramSettings.h"
#include "TickCount.h"
#include "frmMain.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {
// Overwrites the settings file in the test home with just a base address, then reloads the
// settings so the next call uses it.
void pointAt(const QString& home, const QString& base) {
    QFile ini(home + "/Pourwise.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Exchange]\nBaseAddress=" + base.toUtf8() + "\n");
    ini.close();
    ProgramSettings::reload();
}
}  // namespace

TEST_F(PourwiseTest, CheckInternetNeedsExactlyZero) {
    QByteArray answer;
    // The check path answers with the current body; any other path gets "?".
    FakeHttpServer server([&](const QString& path) { return path == "/SD/CheckInternet.asp" ? answer : QByteArray("?"); });
    pointAt(home(), server.baseUrl());
    // Only the exact body "0" counts as reachable. A trailing space or CRLF fails.
    struct Case { QByteArray body; bool reachable; } cases[] = {{"0", true}, {"1", false}, {"0 ", false}, {"0\r\n", false}};
    for (const Case& c : cases) {
        answer = c.body;
        EXPECT_EQ(CheckInternet(), c.reachable) << c.body.toStdString();
    }
    // One request per call, so each result comes from a fresh fetch.
    EXPECT_EQ(server.requests().size(), 4);
    // A refused connection gives false rather than an error.
    pointAt(home(), "http://127.0.0.1:1");  // nobody listens
    EXPECT_FALSE(CheckInternet());
}

TEST_F(PourwiseTest, CheckIngredientEnteredNeedsAnIngredientForAnAmount) {
    QComboBox combo;
    combo.setEditable(true);
    QLineEdit amount;
    struct Case { QString amount, ingredient; bool ok; } cases[] = {
        {"   ", "", true}, {"1 oz", "Gin", true}, {"1 oz", "", false}, {"", "", true}};
    // One answer is queued because only the amount-without-ingredient case prompts. A blank amount
    // counts as none.
    MsgBoxScript::queueAnswer(vbCancel);  // either answer is taken alike
    for (const Case& c : cases) {
        amount.setText(c.amount);
        combo.setEditText(c.ingredient);
        EXPECT_EQ(CheckIngredientEntered(&combo, &amount), c.ok);
    }
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "Please Enter Ingredient");
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Ingredient");
    EXPECT_EQ(MsgBoxScript::shown()[0].buttons, int(vbOKCancel));
}

TEST_F(PourwiseTest, CopyListToComboCopiesEveryItemInFull) {
    ListBox source;
    QComboBox combo;
    combo.addItem("Existing");
    // Returns the combo's count after copying and keeps existing entries, so an empty source gives
    // 1.
    EXPECT_EQ(CopyListToCombo(&source, &combo), 1);
    const QString longName(300, 'x');
    source.AddItem("Gin");
    source.AddItem(longName);
    // Two copied items plus "Existing" make 3; a 300-character name comes through whole.
    EXPECT_EQ(CopyListToCombo(&source, &combo), 3);
    EXPECT_EQ(combo.itemText(2), longName);
}

TEST_F(PourwiseTest, PauseZeroReturnsOnceTheTickMoves) {
    // The tick wraps from its maximum to 0 on the third yield. Pause(0) returns right then.
    quint32 now = 0xFFFFFFFFu;  // about to wrap
    int yields = 0;
    SetTickCountSource([&] { return now; });
    SetDoEventsObserver([&] {
        if (++yields == 3) ++now;
    });
    Pause(0);
    EXPECT_EQ(yields, 3);
}

TEST_F(MainWindowTest, MenuLockCoversItsListOnly) {
    frmMain& m = start();
    // Disabled before the lock, yet enabled after the unlock, so the unlock does not restore
    // earlier states.
    MenuItem(m, "mnuModifyDrink")->setEnabled(false);
    DisableMainMenus();
    EXPECT_FALSE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_FALSE(MenuItem(m, "mnuTips")->isEnabled());
    for (const char* free : {"mnuEdit_EditIngredients", "mnuAddCustom", "mnuBAL", "mnuMeasurement", "mnuConversion",
                             "mnuAbout", "mnuContent", "mnuView_SaveDrinkListOnExit"})
        EXPECT_TRUE(MenuItem(m, free)->isEnabled()) << free;
    EnableMainMenus();
    EXPECT_TRUE(MenuItem(m, "mnuModifyDrink")->isEnabled());
}
