/*
 * Registers the main windows, then the editing windows, for the tests.
 */
#include "EditingRegistration.h"
#include "MainWindowRegistration.h"
#include "TestFixture.h"

void RegisterTestWindows() {
    RegisterMainWindows();
    RegisterEditingWindows();
}
