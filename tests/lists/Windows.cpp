/*
 * Registers the main and list windows these tests open.
 */
#include "ListsRegistration.h"
#include "MainWindowRegistration.h"
#include "TestFixture.h"

void RegisterTestWindows() {
    RegisterMainWindows();
    RegisterListsWindows();
}
