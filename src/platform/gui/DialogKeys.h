#pragma once

class QAbstractButton;
class QWidget;

// Enter and Esc work alike in every window, as on the desktop the program
// was designed for:
// - Enter presses the focused command button; with no command button
//   focused it presses the window's default button (the push button marked
//   `default`), and does nothing in a window without one.
// - Esc presses the window's cancel button (marked by SetCancelButton) and
//   does nothing in a window without one. While the cancel button is
//   disabled, Esc goes to the window's own key handler.
// - A multi-line text box keeps Enter for its line ends, and a grid cell
//   being edited keeps both keys.
// Every registered window gets this at creation; a window marks its buttons.
void InstallDialogKeys(QWidget* window);
void SetCancelButton(QAbstractButton* button);
bool IsCancelButton(const QAbstractButton* button);
