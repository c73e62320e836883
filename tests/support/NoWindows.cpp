#include "TestFixture.h"

// Test programs without windows register none.
void RegisterTestWindows() {}
