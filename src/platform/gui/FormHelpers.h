#pragma once
#include <functional>

class QDialog;
class QWidget;

// What every window repeats.

// Puts the window in the middle of its owner and keeps it above the owner
// (transient parent), as a dialog "centred on its owner" is. An owner that
// is missing or not on screen leaves the window where it is.
void CenterOnOwner(QWidget* window, QWidget* owner);

// Centres the window on the owner `owner()` names when the window is first
// shown (not again when the user moves it and it is shown anew).
void CenterOnOwnerWhenShown(QWidget* window, std::function<QWidget*()> owner);

// Closing the dialog, by any of its buttons or the close box, unloads it:
// it leaves the loaded windows and is deleted, so the next reference
// creates and loads it afresh.
void UnloadOnClose(QDialog* dialog);
