#include "MainWindowFixture.h"
#include "RegisterWindows.h"

void RegisterTestWindows() { RegisterAllWindows(); }

// Every library's windows, registered as the program does before the main
// window is built: no item is bound twice, and every bound item is a menu
// item of the main window (its build checks the names).
TEST_F(MainWindowTest, EveryLibraryBindsItsWindowsToDistinctExistingMenuItems) {
    start();
    EXPECT_EQ(TakeRegistrationFaults(), QStringList());
}
