#pragma once

// Binds this library's windows to the main window's menu items. Called once
// at start, before the main window loads.
void RegisterAppearanceWindows();
