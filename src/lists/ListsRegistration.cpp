#include "ListsRegistration.h"

void RegisterListsWindows() {}
