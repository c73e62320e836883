#include "frmSplash.h"

#include "AppInfo.h"
#include "ColorScheme.h"
#include "Colors.h"
#include "Lib.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "frmMain.h"
#include "ui_frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace {
QString& helpFile() {
    static QString f;
    return f;
}

// A colour that is missing or cannot be read (not a whole number, or more
// than 24 bits) takes its first-run value: black on black would leave the
// window unusable.
quint32 colorValue(const char* name, quint32 firstRunValue) {
    const QString text = GetRegistryValue(SettingsKey(), name).toString().trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok && n >= 0 && n <= 0xFFFFFF ? quint32(n) : firstRunValue;
}

}  // namespace

QString HelpFile() { return helpFile(); }

static void initArtwork() { Q_INIT_RESOURCE(mainwindow); }

frmSplash::frmSplash() : ui(std::make_unique<Ui::frmSplash>()) {
    initArtwork();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(584, 311);
    SetBackColor(this, 0xFFFFFF);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/artwork/pourwise.png")));
    ui->Background->setPixmap(QPixmap(QStringLiteral(":/artwork/splash.png")));
    ui->Image1->setPixmap(QPixmap(QStringLiteral(":/artwork/splash_small.png")));
    ui->Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    if (QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    Form_Load();
}

frmSplash::~frmSplash() = default;

QProgressBar* frmSplash::ProgressBar1() const { return ui->ProgressBar1; }

void frmSplash::Form_Load() {
    helpFile() = ProgramFile(QApplication::applicationName() + ".html");
    QApplication::setApplicationName(AppInfo::productName());
    const QVariant saved = GetRegistryValue(SettingsKey(), "saveDrinkListInExit");
    const quint32 face = SystemButtonFace();
    const quint32 text = SystemWindowText();
    // White boxes and dark blue titles, unless they would not read on the
    // system's palette (a dark desktop): then the system's own colours.
    const quint32 listBox = DefaultTextListBoxColor();
    const quint32 title = DefaultTitleColor();
    bool stored = true;
    if (saved.toString().isEmpty()) {
        CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
        // One write for all of them: a safe replace of the file costs its syncs once.
        stored = SetRegistryTexts(SettingsKey(), {{"saveDrinkListInExit", "0"},
                                                  {"saveDrinkListSelection", "1"},
                                                  {"Background", QString::number(face)},
                                                  {"Button", QString::number(face)},
                                                  {"Text", QString::number(text)},
                                                  {"TextListBox", QString::number(listBox)},
                                                  {"Title", QString::number(title)}});
    }
    ColorScheme.BackgroundColor = colorValue("Background", face);
    ColorScheme.TextColor = colorValue("Text", text);
    ColorScheme.TitleColor = colorValue("Title", title);
    ColorScheme.ButtonColor = colorValue("Button", face);
    ColorScheme.TextListBoxColor = colorValue("TextListBox", listBox);
    // Said once here, so that nobody wonders later why a choice is forgotten.
    if (!stored || !RegistryKeyWritable(SettingsKey()))
        MsgBox(QStringLiteral("Your settings cannot be saved: %1 cannot be written%2.\n\n"
                              "Pourwise still runs, with the standard colours where none are stored, "
                              "but the settings you change will not be kept.")
                   .arg(QDir::toNativeSeparators(RegistryKeyFile(SettingsKey())),
                        RegistryWriteFailure().isEmpty() ? QString() : " (" + RegistryWriteFailure() + ")"));
}

void frmSplash::Form_Activate() {
    frmMain& main = Forms::get<frmMain>();
    main.show();
}

void frmSplash::UnloadSplashScreen() { Forms::Unload(this); }

void frmSplash::Start() {
    auto* splash = new frmSplash();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    splash->Form_Activate();
}
