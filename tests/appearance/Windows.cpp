#include "AppearanceRegistration.h"
#include "MainWindowRegistration.h"
#include "TestFixture.h"

void RegisterTestWindows() {
    RegisterMainWindows();
    RegisterAppearanceWindows();
}
