/*
 * Test setup registers its windows by running the main window registration.
 */
#include "MainWindowRegistration.h"
#include "TestFixture.h"

void RegisterTestWindows() { RegisterMainWindows(); }
