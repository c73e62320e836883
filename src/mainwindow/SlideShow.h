#pragma once
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The box a slide-show picture must fit, in twips (15 twips a pixel).
constexpr double SlideShowBoxWidth = 3735;
constexpr double SlideShowBoxHeight = 2295;
constexpr double TwipsPerPixel = 15;

// The size a picture is shown at: both sides shrunk by 5% a pass until it
// fits the box; a picture that fits is kept as it is.
QSizeF ShrinkToFit(QSizeF twips);

// The program-wide random generator: uniform in [0, 1) and never seeded,
// so every run draws the same sequence.
double Rnd();
// Back to the state of a fresh run.
void ResetRnd();

// A random entry (index int(Rnd() * n)); empty for an empty list.
QString ChooseSlideShowPicture(const QStringList& entries);

// The fall-back picture that ships in the program folder's Images folder.
QString FallbackPicturePath();
// An empty path gives an empty picture; a file that is missing or is no
// picture gives the fall-back, or an empty picture when that fails too.
QPixmap LoadSlideShowPicture(const QString& path);
