#pragma once
#include <QtGlobal>

// The five colours every window applies when it loads, as RGB values with
// red in the low byte.
struct ColorSchemeValues {
    quint32 BackgroundColor = 0xE0E0E0;
    quint32 TitleColor = 8388608;
    quint32 TextColor = 0;
    quint32 TextListBoxColor = 16777215;
    quint32 ButtonColor = 0xE0E0E0;
};
extern ColorSchemeValues ColorScheme;
