#include "AppearanceRegistration.h"
#include "EditingRegistration.h"
#include "ListsRegistration.h"
#include "MainWindowRegistration.h"
#include "TestFixture.h"
#include "ToolsRegistration.h"

// The editors, lists and tools come along: their buttons follow the scheme too.
void RegisterTestWindows() {
    RegisterMainWindows();
    RegisterAppearanceWindows();
    RegisterEditingWindows();
    RegisterListsWindows();
    RegisterToolsWindows();
}
