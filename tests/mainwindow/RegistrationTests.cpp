#include "MainWindowFixture.h"
#include "Modal.h"
#include "frmModifySlideshow.h"
#include "ui_frmMain.h"

#include <QPushButton>

using RegistrationTest = MainWindowTest;

// A menu item opens the window its library bound to it; a modal window is
// answered by the test script, and closing it unloads it.
TEST_F(RegistrationTest, MenuItemsOpenTheirBoundWindows) {
    frmMain& m = start();
    EXPECT_TRUE(m.hasWindow(&Ui::frmMain::mnuFind));
    EXPECT_TRUE(m.hasWindow(&Ui::frmMain::mnuAddCustom));

    bool seen = false;
    ModalScript::queue(QStringLiteral("frmModifySlideshow"), [&](QDialog& d) {
        seen = d.findChild<QPushButton*>(QStringLiteral("cmdCancel")) != nullptr;
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    MenuItem(m, "mnuAddCustom")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ModalScript::shown(), QStringList{QStringLiteral("frmModifySlideshow")});
    EXPECT_EQ(Forms::find<frmModifySlideshow>(), nullptr);
}

TEST_F(RegistrationTest, AnItemWithoutAWindowDoesNothing) {
    frmMain& m = start();
    int opened = 0;
    frmMain::RegisterOpener(&Ui::frmMain::mnuTips, [&](frmMain&) { ++opened; });
    MenuItem(m, "mnuTips")->trigger();
    EXPECT_EQ(opened, 1);
    frmMain::RegisterOpener(&Ui::frmMain::mnuTips, nullptr);
    EXPECT_FALSE(m.hasWindow(&Ui::frmMain::mnuTips));
    MenuItem(m, "mnuTips")->trigger();  // no window bound: nothing happens, nothing fails
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}
