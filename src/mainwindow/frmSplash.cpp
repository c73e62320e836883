#include "frmSplash.h"

#include "AppInfo.h"
#include "ColorScheme.h"
#include "Colors.h"
#include "Lib.h"
#include "ModuleRegistry.h"
#include "ProgramFolder.h"
#include "frmMain.h"
#include "ui_frmSplash.h"

#include <QApplication>
#include <QScreen>

namespace {
QString& helpFile() {
    static QString f;
    return f;
}

quint32 colorValue(const char* name) {
    const QVariant v = GetRegistryValue(SettingsKey(), name);
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return 0;  // a missing colour is black
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? quint32(n) & 0xFFFFFF : 0;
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
    if (saved.toString().isEmpty()) {
        CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
        const quint32 face = SystemButtonFace();
        const quint32 text = SystemWindowText();
        SetRegistryValue(SettingsKey(), "saveDrinkListInExit", "0", REG_SZ);
        SetRegistryValue(SettingsKey(), "saveDrinkListSelection", "1", REG_SZ);
        SetRegistryValue(SettingsKey(), "Background", QString::number(face), REG_SZ);
        SetRegistryValue(SettingsKey(), "Button", QString::number(face), REG_SZ);
        SetRegistryValue(SettingsKey(), "Text", QString::number(text), REG_SZ);
        SetRegistryValue(SettingsKey(), "TextListBox", "16777215", REG_SZ);
        SetRegistryValue(SettingsKey(), "Title", "8388608", REG_SZ);
    }
    ColorScheme.BackgroundColor = colorValue("Background");
    ColorScheme.TextColor = colorValue("Text");
    ColorScheme.TitleColor = colorValue("Title");
    ColorScheme.ButtonColor = colorValue("Button");
    ColorScheme.TextListBoxColor = colorValue("TextListBox");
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
