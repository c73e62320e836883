#pragma once

// Binds the main window's own dialogs (Find, the picture-list editor) to
// their menu items. Called once at start, before the main window loads.
void RegisterMainWindows();
