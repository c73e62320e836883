#include "EditingRegistration.h"

void RegisterEditingWindows() {}
