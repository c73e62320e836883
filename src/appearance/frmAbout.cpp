/*
 * The about box takes its title and version line from the application name and version numbers on
 * load, and its second button looks up the machine's system-information program and starts it.
 * StartSysInfo first asks the machine settings for the program's full path, then for the folder
 * that holds it with the program name appended, reading each through GetKeyValue. Every failure on
 * that path, a missing value, a missing file, a failed start or a thrown exception, ends in the
 * same single message. GetKeyValue turns a string or 32-bit numeric settings value into text.
 */
#include "frmAbout.h"

#include "AppInfo.h"
#include "CodePage.h"
#include "DialogKeys.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "StartProgram.h"
#include "SystemSettings.h"
#include "ui_frmAbout.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace {
// Where the machine's settings name its system-information program: its full
// path, or else the folder that holds it.
const QString SysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString SysInfoValue = QStringLiteral("PATH");
const QString SysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString SysInfoFolderValue = QStringLiteral("MSINFO");
const QString SysInfoProgram = QStringLiteral("/MSINFO32.EXE");
// Size limit handed to QuerySystemValue; a value larger than this makes the query fail, and
// GetKeyValue then returns false.
constexpr int ValueBufferSize = 1024;
}  // namespace

QString VersionLine(const QString& title, int major, int minor, int revision) {
    // For example VersionLine("Bar", 1, 2, 30) gives "Bar Version 1.2.30".
    return QStringLiteral("%1 Version %2.%3.%4").arg(title).arg(major).arg(minor).arg(revision);
}

frmAbout::frmAbout() : ui(std::make_unique<Ui::frmAbout>()) {
    ui->setupUi(this);
    SetCancelButton(ui->cmdOK);
    // The divided sizes come to 382 by 237.
    SetUpWindow(this, {.flags = FixedDialog, .size = {5730 / 15, 3555 / 15}, .placement = WindowSetup::CentredNow},
                MainWindowWidget);
    UnloadOnClose(this);

    connect(ui->cmdOK, &QPushButton::clicked, this, Guard([this] { cmdOK_Click(); }));
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, Guard([this] { cmdSysInfo_Click(); }));

    // Form_Load runs last, after the buttons are connected, and under the same guard as the click
    // handlers.
    RunGuarded([this] { Form_Load(); });
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{.everyControl = true,
                                       .titles = {ui->lblTitle},
                                       .boxes = {},
                                       .buttons = {ui->cmdOK, ui->cmdSysInfo}});
    const QString title = QApplication::applicationName();
    setWindowTitle(QStringLiteral("About ") + title);
    ui->lblTitle->setText(VersionLine(title, AppInfo::major(), AppInfo::minor(), AppInfo::revision()));
}

void frmAbout::cmdOK_Click() { Forms::Unload(this); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    bool started = false;
    // Whatever goes wrong on the way ends in the same message.
    try {
        QString path;
        bool found = GetKeyValue(HKEY_LOCAL_MACHINE, SysInfoKey, SysInfoValue, path);
        // The folder lookup runs only when the full-path value was not found, and its result
        // counts only if the program file really exists there.
        if (!found && GetKeyValue(HKEY_LOCAL_MACHINE, SysInfoFolderKey, SysInfoFolderValue, path)) {
            path += SysInfoProgram;
            found = QFileInfo(path).isFile();
        }
        // StartProgram is reached only with a found path, so started stays false when both lookups
        // fail.
        started = found && StartProgram(path);
    } catch (const std::exception&) {
        started = false;
    }
    // The message sits outside the try, so it is shown both when the lookup fails and when an
    // exception was caught.
    if (!started) MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), vbOKOnly);
}

bool frmAbout::GetKeyValue(qint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    SystemKey key;
    if (OpenSystemKey(KeyRoot, KeyName, key) != SystemResult::Success) {
        KeyVal.clear();
        return false;
    }
    int type = 0;
    QByteArray data;
    const long rc = QuerySystemValue(key, SubKeyRef, type, data, ValueBufferSize);
    // The key is closed before the result is checked, so it is released on the failing path as
    // well.
    CloseSystemKey(key);
    if (rc != SystemResult::Success) {
        KeyVal.clear();
        return false;
    }
    if (type == SystemValueType::Sz) {
        QString text = CodePage::toUnicode(data);
        // A stored string may carry its terminating zero; one trailing zero is dropped.
        if (text.endsWith(QChar(0))) text.chop(1);
        KeyVal = text;
    } else if (type == SystemValueType::Dword) {
        quint32 n = 0;
        // The bytes are read from the highest of at most four down to the first, so the first byte
        // is the lowest: bytes 10 00 00 00 (hex) give n = 16 and KeyVal "16".
        for (qsizetype i = std::min<qsizetype>(data.size(), 4) - 1; i >= 0; --i) n = (n << 8) | quint8(data[i]);
        KeyVal = QString::number(n);
    }
    // A value of any other type leaves KeyVal as it was.
    return true;
}
