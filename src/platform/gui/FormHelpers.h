#pragma once
#include <QSize>
#include <Qt>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// What every window repeats.

// A dialog frame with a title, a system menu and a close box; the fixed one
// cannot be resized.
inline constexpr Qt::WindowFlags SizableDialog =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags FixedDialog = SizableDialog | Qt::MSWindowsFixedSizeDialogHint;

struct WindowSetup {
    // The frame; none keeps the window's own.
    std::optional<Qt::WindowFlags> flags = std::nullopt;
    // Fixed when the frame is fixed, else the size it opens at; empty keeps
    // the designed size.
    QSize size = QSize();
    // The owner's icon, taken now.
    bool ownerIcon = true;
    enum Placement { CentredWhenShown, CentredNow, Kept } placement = CentredWhenShown;
};

// Frame, size, icon and place of a window, in one call from its
// constructor. `owner()` names the window it belongs to (the main window):
// the icon comes from it and the window is centred on it.
void SetUpWindow(QWidget* window, const WindowSetup& setup, const std::function<QWidget*()>& owner);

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
