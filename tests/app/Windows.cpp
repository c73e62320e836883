#include "RegisterWindows.h"
#include "TestFixture.h"

void RegisterTestWindows() { RegisterAllWindows(); }
