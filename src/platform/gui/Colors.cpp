#include "Colors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

QColor ColorFromRgb(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

quint32 RgbFromColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

quint32 SystemButtonFace() { return RgbFromColor(QApplication::palette().color(QPalette::Button)); }
quint32 SystemWindowText() { return RgbFromColor(QApplication::palette().color(QPalette::WindowText)); }
quint32 SystemWindow() { return RgbFromColor(QApplication::palette().color(QPalette::Base)); }

namespace {
// Text and button faces are painted for the enabled look only: disabled, a
// control keeps the system's greyed text and face, so it never looks
// clickable. The background behind the text is the control's in every state.
void SetEnabledColor(QPalette& p, QPalette::ColorRole role, const QColor& c) {
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
}

// Controls whose face is the button colour: command buttons and combo boxes.
bool HasButtonFace(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w);
}

// A list, text box or grid colours its inner area; its scroll bars, and a
// grid's header row and corner, keep the system's colours.
void KeepSystemParts(QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) return;
    KeepSystemColors(area->verticalScrollBar());
    KeepSystemColors(area->horizontalScrollBar());
    if (auto* grid = qobject_cast<QTableView*>(w)) {
        KeepSystemColors(grid->horizontalHeader());
        KeepSystemColors(grid->verticalHeader());
        if (auto* corner = grid->findChild<QAbstractButton*>()) KeepSystemColors(corner);
    }
}
}  // namespace

void SetBackColor(QWidget* w, quint32 rgb) {
    // A scroll bar has no colours of its own: its arrows stay readable.
    if (qobject_cast<QScrollBar*>(w)) return KeepSystemColors(w);
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    // Only on a control's own face, so that the buttons, scroll bars and
    // headers inside a window or a list keep their own colour.
    if (HasButtonFace(w)) SetEnabledColor(p, QPalette::Button, c);
    w->setPalette(p);
    // Labels are transparent: they show the window's colour behind them.
    if (!w->inherits("QLabel")) w->setAutoFillBackground(true);
    // List and text boxes paint in their inner area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        area->viewport()->setPalette(p);
        area->viewport()->setAutoFillBackground(true);
    }
    KeepSystemParts(w);
}

void SetForeColor(QWidget* w, quint32 rgb) {
    if (qobject_cast<QScrollBar*>(w)) return KeepSystemColors(w);
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    SetEnabledColor(p, QPalette::WindowText, c);
    SetEnabledColor(p, QPalette::Text, c);
    // Button text only where the control paints its own text with it; set on
    // a window or a frame it would reach the command buttons inside.
    if (HasButtonFace(w)) SetEnabledColor(p, QPalette::ButtonText, c);
    w->setPalette(p);
    KeepSystemParts(w);
}

void KeepSystemCaption(QWidget* w) {
    const QPalette system = QApplication::palette();
    QPalette p = w->palette();
    for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        SetEnabledColor(p, role, system.color(QPalette::Active, role));
    w->setPalette(p);
}

void KeepSystemColors(QWidget* w) {
    // Every role set explicitly, so the window's colours do not reach it.
    const QPalette system = QApplication::palette();
    QPalette p;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            p.setBrush(group, role, system.brush(group, role));
        }
    w->setPalette(p);
    // Painted in its own colour: the window's must not show through.
    w->setAutoFillBackground(true);
}
