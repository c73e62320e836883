#include "OnlineRegistration.h"

void RegisterOnlineWindows() {}
