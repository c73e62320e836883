#include "MainWindow.h"
#include "MainWindowFixture.h"
#include "Modal.h"
#include "frmMain.h"
#include "frmModifySlideshow.h"

#include <QPushButton>

using RegistrationTest = MainWindowTest;

// A menu item opens the window its library bound to it; a modal window is
// answered by the test script, and closing it unloads it.
TEST_F(RegistrationTest, MenuItemsOpenTheirBoundWindows) {
    frmMain& m = start();
    EXPECT_TRUE(m.hasWindow(QStringLiteral("mnuFind")));
    EXPECT_TRUE(m.hasWindow(QStringLiteral("mnuAddCustom")));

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
    RegisterOpener(QStringLiteral("mnuTips"), [&](MainWindow&) { ++opened; });
    MenuItem(m, "mnuTips")->trigger();
    EXPECT_EQ(opened, 1);
    RegisterOpener(QStringLiteral("mnuTips"), nullptr);
    EXPECT_FALSE(m.hasWindow(QStringLiteral("mnuTips")));
    MenuItem(m, "mnuTips")->trigger();  // no window bound: nothing happens, nothing fails
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// A new window takes one registration line and no edit of the main window:
// the spare "Print Drinks" item, which the main window itself never names
// in its code, opens the window bound to it.
TEST_F(RegistrationTest, RegisteringIsAllASpareItemNeeds) {
    QWidget* owner = nullptr;
    RegisterOpener(QStringLiteral("mnuPrintDrinks"), [&](MainWindow& main) {
        QDialog window(main.widget());
        owner = window.parentWidget();
        ShowModal(window);
    });
    frmMain& m = start();
    ModalScript::queue(QStringLiteral("QDialog"), [](QDialog& d) { d.reject(); });
    QAction* spare = MenuItem(m, "mnuPrintDrinks");
    spare->setEnabled(true);
    spare->trigger();
    RegisterOpener(QStringLiteral("mnuPrintDrinks"), nullptr);
    EXPECT_EQ(ModalScript::shown(), QStringList{QStringLiteral("QDialog")});
    EXPECT_EQ(owner, &m);
}

#ifdef NDEBUG
namespace {
QStringList registrationWarnings;
void keepRegistrationWarnings(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QStringLiteral("opener"))) registrationWarnings << text;
}
}  // namespace
#endif

// A registration that cannot work stops a debug build at once; a release
// build names it, goes on and keeps it for the tests to fail on.
TEST_F(RegistrationTest, AMistakenRegistrationIsNamed) {
    const auto none = [](MainWindow&) {};
#ifndef NDEBUG
    start();
    RegisterOpener(QStringLiteral("mnuTips"), none);
    EXPECT_DEATH(RegisterOpener(QStringLiteral("mnuTips"), none), "mnuTips has two openers");
    EXPECT_DEATH(RegisterOpener(QStringLiteral("mnuNoSuchItem"), none), "mnuNoSuchItem, which the main window has no");
#else
    registrationWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepRegistrationWarnings);
    // Before the window is built (its build walks the openers) and after.
    RegisterOpener(QStringLiteral("mnuNoSuchItem"), none);
    start();
    RegisterOpener(QStringLiteral("mnuTips"), none);
    RegisterOpener(QStringLiteral("mnuTips"), none);
    RegisterOpener(QStringLiteral("mnuMissing"), none);
    qInstallMessageHandler(previous);
    const QStringList faults({"An opener is registered for mnuNoSuchItem, which the main window has no menu item for",
                              "The menu item mnuTips has two openers",
                              "An opener is registered for mnuMissing, which the main window has no menu item for"});
    EXPECT_EQ(registrationWarnings, faults);
    // Kept for the tests, which fail on any (this one takes what it caused).
    EXPECT_EQ(TakeRegistrationFaults(), faults);
#endif
    for (const char* item : {"mnuTips", "mnuNoSuchItem", "mnuMissing"}) RegisterOpener(QString::fromLatin1(item), nullptr);
}
