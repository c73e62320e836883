#pragma once

// Binds every library's windows to the main window's menu items.
void RegisterAllWindows();
