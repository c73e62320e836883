/*
 * Registers the menu openers of all six window libraries in one call, main window first; main.cpp
 * calls it once, before the splash window starts.
 */
#include "RegisterWindows.h"

#include "AppearanceRegistration.h"
#include "EditingRegistration.h"
#include "ListsRegistration.h"
#include "MainWindowRegistration.h"
#include "OnlineRegistration.h"
#include "ToolsRegistration.h"

void RegisterAllWindows() {
    RegisterMainWindows();
    RegisterEditingWindows();
    RegisterListsWindows();
    RegisterOnlineWindows();
    RegisterToolsWindows();
    RegisterAppearanceWindows();
}
