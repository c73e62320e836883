#include "ToolsRegistration.h"

void RegisterToolsWindows() {}
