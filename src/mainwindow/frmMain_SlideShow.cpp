// The slide show at the top right of the main window.
#include "ListBox.h"
#include "MainServices.h"
#include "ProgramFolder.h"
#include "SlideShow.h"
#include "frmMain.h"

#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <random>
#include "ui_frmMain.h"

namespace {
// The standard fixes this engine's output, so the sequence is the same on
// every build as well as in every run.
std::mt19937& generator() {
    static std::mt19937 g;
    return g;
}
}  // namespace

QSizeF ShrinkToFit(QSizeF twips) {
    double w = twips.width();
    double h = twips.height();
    while (w > SlideShowBoxWidth || h > SlideShowBoxHeight) {
        w *= 0.95;
        h *= 0.95;
    }
    return {w, h};
}

double Rnd() { return double(generator()() >> 8) / double(1u << 24); }

void ResetRnd() { generator() = std::mt19937(); }

QString ChooseSlideShowPicture(const QStringList& entries) {
    const double r = Rnd();
    if (entries.isEmpty()) return QString();
    const qsizetype n = entries.size();
    return entries.at(std::min<qsizetype>(qsizetype(r * double(n)), n - 1));
}

QString FallbackPicturePath() {
    // The shipped folder is "Images"; look under both spellings, as the
    // file system tells them apart.
    for (const char* folder : {"images", "Images"}) {
        const QString path = ProgramFile(QString::fromLatin1(folder) + "/filenotfound.jpg");
        if (QFileInfo::exists(path)) return path;
    }
    return ProgramFile(QStringLiteral("images/filenotfound.jpg"));
}

QPixmap LoadSlideShowPicture(const QString& path) {
    if (path.isEmpty()) return QPixmap();
    try {
        // Anything but a regular file holding a picture (missing, a pipe
        // that would block start-up, no picture) gets the fall-back: the show
        // must go on either way.
        QPixmap picture = LoadPictureFile(path);
        if (picture.isNull()) picture = LoadPictureFile(FallbackPicturePath());
        return picture;
    } catch (...) {
        return QPixmap();
    }
}

void frmMain::StartSlideShow() {
    Timer.stop();
    SlideShowTimer.start();
    // The box keeps its size: the first picture is stretched over it.
    ui->Image1->setPixmap(LoadSlideShowPicture(ChooseSlideShowPicture(ui->lstAddCustom->items())));
}

void frmMain::SlideShowTimer_Timer() {
    QLabel* image = ui->Image1;
    image->hide();
    const QPixmap picture = LoadSlideShowPicture(ChooseSlideShowPicture(ui->lstAddCustom->items()));
    const QSizeF shown = ShrinkToFit(QSizeF(picture.width(), picture.height()) * TwipsPerPixel);
    const int w = qRound(shown.width() / TwipsPerPixel);
    const int h = qRound(shown.height() / TwipsPerPixel);
    // Only the width and height change: the box keeps its left and top.
    image->setPixmap(picture);
    image->resize(w, h);
    image->show();
}
