/*
 * Small helpers for appearance tests. They read a widget's colours as RGB numbers, in the palette
 * role that the widget paints, and find or click controls by object name. A missing control fails
 * the current test.
 */
#pragma once
#include "Colors.h"
#include "MainWindowFixture.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// A control's colours as the user sees them: list and text boxes paint their
// inner area, everything else its own.
inline quint32 BackOf(QWidget* w) {
    // A scroll area, such as a list or a multi-line box, paints its inner area through its
    // viewport, so that viewport's Base colour is the one seen.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return RgbFromColor(area->viewport()->palette().color(QPalette::Base));
    if (qobject_cast<QLineEdit*>(w)) return RgbFromColor(w->palette().color(QPalette::Base));
    return RgbFromColor(w->palette().color(QPalette::Window));
}
// Reads the text role that matches the background BackOf reads: Text for lists and text boxes,
// WindowText for everything else.
inline quint32 ForeOf(QWidget* w) {
    if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QLineEdit*>(w))
        return RgbFromColor(w->palette().color(QPalette::Text));
    return RgbFromColor(w->palette().color(QPalette::WindowText));
}

inline QWidget* Control(QWidget& window, const char* name) {
    auto* w = window.findChild<QWidget*>(name);
    // EXPECT, not ASSERT: the test goes on, and the null return passes on to the caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
}
inline void Click(QWidget& window, const char* button) {
    auto* b = window.findChild<QPushButton*>(button);
    // A failed ASSERT returns only from Click, so the test goes on after recording the failure.
    ASSERT_NE(b, nullptr) << button;
    b->click();
}
