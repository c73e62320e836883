#pragma once
#include "ColorScheme.h"
#include "Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <utility>

// A dark scheme as a user picks it in the colour window: light text and
// titles, dark faces and boxes.
inline const ColorSchemeValues DarkScheme{.BackgroundColor = 0x302820,
                                          .TitleColor = 0x40C0FF,
                                          .TextColor = 0xF0F0E0,
                                          .TextListBoxColor = 0x101010,
                                          .ButtonColor = 0x605040};

inline quint32 RoleRgb(const QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return RgbFromColor(w->palette().color(group, role));
}

// Checks every command button, option button and check box of a window as
// the style paints it: enabled, its caption reads on its face (4.5:1);
// disabled, its face lies between its enabled face and the window behind it
// (never the system's face), and its caption is dimmed but still shows. Returns how many were checked.
inline int ExpectCaptionsReadable(QWidget& window) {
    int checked = 0;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const bool command = qobject_cast<QPushButton*>(b) != nullptr;
        if (!command && !qobject_cast<QRadioButton*>(b) && !qobject_cast<QCheckBox*>(b)) continue;
        ++checked;
        SCOPED_TRACE(b->objectName().toStdString() + " \"" + b->text().toStdString() + "\"");
        const auto face = command ? QPalette::Button : b->backgroundRole();
        const auto caption = command ? QPalette::ButtonText : b->foregroundRole();
        for (auto group : {QPalette::Active, QPalette::Inactive})
            EXPECT_GE(ContrastRatio(RoleRgb(b, group, face), RoleRgb(b, group, caption)), ReadableContrast) << group;
        const quint32 enabledFace = RoleRgb(b, QPalette::Active, face);
        const quint32 disabledFace = RoleRgb(b, QPalette::Disabled, face);
        const QWidget* parent = b->parentWidget();
        const quint32 window = parent ? RoleRgb(parent, QPalette::Active, QPalette::Window) : enabledFace;
        // Between the face and the window behind it.
        EXPECT_LE(ContrastRatio(enabledFace, disabledFace), ContrastRatio(enabledFace, window) + 0.01);
        EXPECT_LE(ContrastRatio(window, disabledFace), ContrastRatio(enabledFace, window) + 0.01);
        EXPECT_NE(RoleRgb(b, QPalette::Disabled, caption), RoleRgb(b, QPalette::Active, caption));
        EXPECT_GE(ContrastRatio(disabledFace, RoleRgb(b, QPalette::Disabled, caption)), 2.0);
    }
    return checked;
}

// A desktop with a dark system palette while it lives.
class WithDarkSystemPalette {
public:
    WithDarkSystemPalette() : saved_(QApplication::palette()) {
        QPalette dark = saved_;
        const std::pair<QPalette::ColorRole, QRgb> roles[] = {
            {QPalette::Window, 0x323232},     {QPalette::WindowText, 0xF0F0F0}, {QPalette::Base, 0x242424},
            {QPalette::AlternateBase, 0x2C2C2C}, {QPalette::Text, 0xF0F0F0},   {QPalette::Button, 0x3C3C3C},
            {QPalette::ButtonText, 0xF0F0F0}};
        for (const auto& [role, rgb] : roles) dark.setColor(role, QColor::fromRgb(rgb));
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x808080));
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x808080));
        dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x808080));
        QApplication::setPalette(dark);
    }
    ~WithDarkSystemPalette() { QApplication::setPalette(saved_); }
    WithDarkSystemPalette(const WithDarkSystemPalette&) = delete;
    WithDarkSystemPalette& operator=(const WithDarkSystemPalette&) = delete;

private:
    QPalette saved_;
};
