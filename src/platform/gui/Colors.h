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
// The system's caption colour on a command button coloured before, where it
// reads on the button's face; otherwise black or white, whichever reads.
void KeepSystemCaption(QWidget* w);
// How well text in one colour reads on the other: 1 (not at all) to 21.
double ContrastRatio(quint32 a, quint32 b);
// Text at this ratio or more reads on its background.
constexpr double ReadableContrast = 4.5;
// Lines, marks and dimmed captions at this ratio or more show on theirs.
constexpr double VisibleContrast = 3.0;
// `preferred` where it reads on `back`, otherwise black or white, whichever
// reads better (one of them always reads).
quint32 ReadableOn(quint32 back, quint32 preferred);
// `share` (0 to 1) of `b` mixed into `a`.
quint32 MixColors(quint32 a, quint32 b, double share);
// A command, option button or check box caption that does not read on the
// control's face becomes black or white. Disabled, a command button's face
// fades into the window behind it and every caption into its face, so the
// control looks disabled in the scheme's colours, yet still shows on the
// face as the style paints it.
void MakeCaptionReadable(QWidget* w);
// The box of a check box or the circle of an option button shows against
// the window whatever its colours: outlined in the caption's colour, filled
// with the system's box colour, marked in a colour that reads on that.
void MakeIndicatorVisible(QWidget* w);
// Fixed back colour of a box, with the preferred text colour where it reads
// on it (black or white otherwise), enabled or disabled.
void SetFixedBoxColors(QWidget* w, quint32 back, quint32 preferredText);
// The standard scheme's fixed colours where they read on the system's
// palette; otherwise the system's own: the title colour on the window face,
// the list and text box colour under the window text.
quint32 DefaultTitleColor();
quint32 DefaultTextListBoxColor();
// The system colours, whatever the colours of the window around it.
void KeepSystemColors(QWidget* w);
