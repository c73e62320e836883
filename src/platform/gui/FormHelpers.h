#pragma once
class QDialog;
class QWidget;

// What every window repeats.

// Puts the window in the middle of its owner and keeps it above the owner
// (transient parent), as a dialog "centred on its owner" is.
void CenterOnOwner(QWidget* window, QWidget* owner);

// Closing the dialog, by any of its buttons or the close box, unloads it:
// it leaves the loaded windows and is deleted, so the next reference
// creates and loads it afresh.
void UnloadOnClose(QDialog* dialog);
