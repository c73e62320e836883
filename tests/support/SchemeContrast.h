#pragma once
#include "ColorScheme.h"
#include "Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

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

// How the box or circle of a check box or option button stands out from the
// window behind it, measured on the pixels the style paints: the contrast
// that a fifth of the indicator's pixels reach, so an outline or a fill that
// shows counts and a stray pixel does not.
inline double IndicatorContrast(QAbstractButton* b) {
    const QImage painted = b->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(b);
    option.rect = b->rect();
    const bool circle = qobject_cast<QRadioButton*>(b) != nullptr;
    const QRect indicator =
        b->style()->subElementRect(circle ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, b) &
        painted.rect();
    const QWidget* behind = b->parentWidget() ? b->parentWidget() : b;
    const quint32 window = RoleRgb(behind, QPalette::Active, QPalette::Window);
    std::vector<double> ratios;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x)
            ratios.push_back(ContrastRatio(RgbFromColor(painted.pixelColor(x, y)), window));
    if (ratios.empty()) return 1.0;
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    return ratios[ratios.size() / 5];
}

// A disabled button's caption against the face the style paints behind it,
// from the button painted with and without its caption: the caption's
// colour (its pixel that stands out most) against every shade of the face
// under the caption, the weakest.
inline double DisabledCaptionContrast(QAbstractButton* b) {
    const bool wasEnabled = b->isEnabled();
    const QString caption = b->text();
    b->setEnabled(false);
    const QImage withCaption = b->grab().toImage();
    b->setText(QString());
    const QImage face = b->grab().toImage();
    b->setText(caption);
    b->setEnabled(wasEnabled);
    auto at = [](const QImage& image, QPoint p) { return RgbFromColor(image.pixelColor(p)); };
    std::vector<QPoint> under;
    quint32 color = 0;
    double strongest = 1.0;
    for (int y = 0; y < std::min(face.height(), withCaption.height()); ++y)
        for (int x = 0; x < std::min(face.width(), withCaption.width()); ++x) {
            const QPoint p(x, y);
            if (at(withCaption, p) == at(face, p)) continue;
            under.push_back(p);
            if (const double r = ContrastRatio(at(withCaption, p), at(face, p)); r > strongest) {
                strongest = r;
                color = at(withCaption, p);
            }
        }
    double weakest = strongest;
    for (QPoint p : under) weakest = std::min(weakest, ContrastRatio(color, at(face, p)));
    return weakest;
}

// Checks, on the pixels painted, every command button, option button and
// check box of a window that is not hidden: disabled, its caption shows on
// the face drawn; an option button or check box, enabled, unchecked and
// checked, shows its box or circle against the window. Each control is left
// as it was.
// Returns how many controls were checked.
inline int ExpectControlsShow(QWidget& window) {
    int checked = 0;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->isHidden()) continue;
        SCOPED_TRACE(b->objectName().toStdString() + " \"" + b->text().toStdString() + "\"");
        const bool option = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        if (!option && !qobject_cast<QPushButton*>(b)) continue;
        ++checked;
        EXPECT_GE(DisabledCaptionContrast(b), VisibleContrast) << "disabled caption";
        if (!option) continue;
        const QSignalBlocker quiet(b);
        const bool wasEnabled = b->isEnabled();
        const bool wasChecked = b->isChecked();
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setEnabled(true);
        for (bool on : {false, true}) {
            b->setChecked(on);
            EXPECT_GE(IndicatorContrast(b), VisibleContrast) << (on ? "checked" : "unchecked");
        }
        b->setChecked(wasChecked);
        b->setAutoExclusive(exclusive);
        b->setEnabled(wasEnabled);
    }
    return checked;
}

// The system palettes of dark desktops: a generic one, KDE's dark colours,
// and the palette Qt takes from a dark GTK theme.
enum class DarkDesktop { Generic, Kde, Gtk };

// A desktop with a dark system palette while it lives.
class WithDarkSystemPalette {
public:
    explicit WithDarkSystemPalette(DarkDesktop desktop = DarkDesktop::Generic) : saved_(QApplication::palette()) {
        QApplication::setPalette(DarkPalette(desktop));
    }
    ~WithDarkSystemPalette() { QApplication::setPalette(saved_); }
    WithDarkSystemPalette(const WithDarkSystemPalette&) = delete;
    WithDarkSystemPalette& operator=(const WithDarkSystemPalette&) = delete;

    static QPalette DarkPalette(DarkDesktop desktop) {
        struct Colors {
            QRgb window, windowText, base, alternateBase, text, button, buttonText, disabledText, disabledButton;
        };
        const Colors c = desktop == DarkDesktop::Kde   ? Colors{0x2A2E32, 0xFCFCFC, 0x1B1E20, 0x232629, 0xFCFCFC,
                                                                0x31363B, 0xFCFCFC, 0x6E7175, 0x2C3034}
                         : desktop == DarkDesktop::Gtk ? Colors{0x323232, 0xF0F0F0, 0x242424, 0x2B2B2B, 0xF0F0F0,
                                                                0x323232, 0xF0F0F0, 0x828282, 0x323232}
                                                       : Colors{0x323232, 0xF0F0F0, 0x242424, 0x2C2C2C, 0xF0F0F0,
                                                                0x3C3C3C, 0xF0F0F0, 0x808080, 0x3C3C3C};
        QPalette dark(QColor::fromRgb(c.button), QColor::fromRgb(c.window));
        const std::pair<QPalette::ColorRole, QRgb> roles[] = {
            {QPalette::Window, c.window}, {QPalette::WindowText, c.windowText}, {QPalette::Base, c.base},
            {QPalette::AlternateBase, c.alternateBase}, {QPalette::Text, c.text}, {QPalette::Button, c.button},
            {QPalette::ButtonText, c.buttonText}};
        for (const auto& [role, rgb] : roles) dark.setColor(role, QColor::fromRgb(rgb));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor::fromRgb(c.disabledText));
        dark.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgb(c.disabledButton));
        return dark;
    }

private:
    QPalette saved_;
};
