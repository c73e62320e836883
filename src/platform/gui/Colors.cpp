#include "Colors.h"

#include <QApplication>
#include <QPalette>
#include <QAbstractScrollArea>
#include <QWidget>

QColor ColorFromRgb(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

quint32 RgbFromColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

quint32 SystemButtonFace() { return RgbFromColor(QApplication::palette().color(QPalette::Button)); }
quint32 SystemWindowText() { return RgbFromColor(QApplication::palette().color(QPalette::WindowText)); }
quint32 SystemWindow() { return RgbFromColor(QApplication::palette().color(QPalette::Base)); }

void SetBackColor(QWidget* w, quint32 rgb) {
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    // Labels are transparent: they show the window's colour behind them.
    if (!w->inherits("QLabel")) w->setAutoFillBackground(true);
    // List and text boxes paint in their inner area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        area->viewport()->setPalette(p);
        area->viewport()->setAutoFillBackground(true);
    }
}

void SetForeColor(QWidget* w, quint32 rgb) {
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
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
