#include "AppearanceRegistration.h"

void RegisterAppearanceWindows() {}
