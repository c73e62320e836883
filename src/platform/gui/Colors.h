#pragma once
#include <QColor>
#include <QtGlobal>

class QWidget;

// Colours are kept as RGB numbers with red in the low byte.
QColor ColorFromRgb(quint32 rgb);
quint32 RgbFromColor(const QColor& c);
// The system's button-face and window-text colours.
quint32 SystemButtonFace();
quint32 SystemWindowText();
// The system's window colour: the background of lists and text boxes.
quint32 SystemWindow();
// Text colours and button faces are set for the enabled look only: a
// disabled control keeps the system's disabled text and face. Scroll bars,
// alone or in a list, and a grid's header row keep the system's colours.
void SetBackColor(QWidget* w, quint32 rgb);
void SetForeColor(QWidget* w, quint32 rgb);
// The system's text colour on a control coloured before: a command button's
// caption, which has no colour of its own.
void KeepSystemCaption(QWidget* w);
// The system colours, whatever the colours of the window around it.
void KeepSystemColors(QWidget* w);
