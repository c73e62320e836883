#pragma once
#include <QList>

class QWidget;

// The controls of a window by the part of the colour scheme they take.
struct SchemeRoles {
    // First every control: back colour BackgroundColor, fore colour
    // TextColor (controls without the property are passed over).
    bool everyControl = true;
    QList<QWidget*> titles;   // caption labels: fore colour TitleColor
    QList<QWidget*> boxes;    // lists, text and combo boxes: back TextListBoxColor, fore TextColor
    QList<QWidget*> buttons;  // back colour ButtonColor; command buttons show the system's caption colour where it reads
};

// Applies the program's colour scheme to a window as it loads, in the order
// above; the window itself takes BackgroundColor. A statement that fails is
// skipped and the rest goes on. Menu and status bars keep the system colours.
// Last, every command, option button and check box caption is made to read
// on its face, and disabled ones are dimmed in the scheme's colours; every
// check box and option button shows its box or circle against the window.
void ApplyColorScheme(QWidget* form, const SchemeRoles& roles);
