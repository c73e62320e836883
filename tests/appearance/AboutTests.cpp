#include "AppInfo.h"
#include "AppearanceFixture.h"
#include "ColorScheme.h"
#include "Modal.h"
#include "StartProgram.h"
#include "SystemSettings.h"
#include "frmAbout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// The prompt shown when no program could be started. boxes() pairs it with the title "Pourwise".
const char* const Unavailable = "System Information Is Unavailable At This Time";
// Paths of the two settings files relative to a settings folder. The StartSysInfo cases write one,
// both or neither.
const QString PathKey = "Microsoft/Shared Tools/MSINFO.ini";
const QString FolderKey = "Microsoft/Shared Tools Location.ini";
}  // namespace

// The machine-wide settings live in a temporary folder; programs are
// recorded, not started (a file that exists counts as startable).
class AboutTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The old value is kept so that TearDown can put it back for later tests.
        previousDirs_ = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_DIRS", machine.path().toUtf8());
        // Every path handed over is recorded, even a missing one. A start succeeds only when the
        // path is an existing regular file.
        SetStartProgramHook([this](const QString& path) {
            started << path;
            return QFileInfo(path).isFile();
        });
    }
    // Undoes SetUp in reverse order, with the base fixture's teardown last.
    void TearDown() override {
        SetStartProgramHook(nullptr);
        qputenv("XDG_CONFIG_DIRS", previousDirs_);
        MainWindowTest::TearDown();
    }

    void writeKey(const QString& relative, const QString& lines, const QString& root = QString()) {
        // An empty root means the fixture's machine folder. A root can be given to write into
        // another settings folder.
        const QString path = (root.isEmpty() ? machine.path() : root) + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed ASSERT returns only from writeKey. WriteOnly truncates an existing file, and
        // the file is closed when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.toUtf8());
    }
    // An existing file standing for a program.
    QString program(const QString& relative) {
        const QString path = machine.path() + "/programs/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // The path is returned even if the file could not be made; the EXPECT records that
        // failure.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList boxes() {
        QStringList out;
        // One "prompt|title" string for each message box shown, in the order shown.
        for (const ShownMsgBox& b : MsgBoxScript::shown()) out << b.prompt + "|" + b.title;
        return out;
    }

    frmAbout& about() { return Forms::get<frmAbout>(); }

    QTemporaryDir machine;
    QStringList started;

private:
    QByteArray previousDirs_;
};

// The colours are set before the menu opens the about box, so the box must pick them up as it
// loads.
TEST_F(AboutTest, OpensFromTheMenuWithTitleAndVersionAndCloses) {
    QWidget& m = start();
    ColorScheme.TitleColor = 0x0000C0;
    ColorScheme.ButtonColor = 0x00C0C0;
    // The queued action runs on the dialog named frmAbout while it is open modally.
    ModalScript::queue("frmAbout", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "About Pourwise");
        auto* title = d.findChild<QLabel*>("lblTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), VersionLine("Pourwise", AppInfo::major(), AppInfo::minor(), AppInfo::revision()));
        EXPECT_EQ(ForeOf(title), 0x0000C0u);
        EXPECT_EQ(BackOf(Control(d, "cmdOK")), 0x00C0C0u);
        EXPECT_EQ(d.windowIcon().cacheKey(), m.windowIcon().cacheKey());
        // Nothing configured: the box says so and the about box stays open.
        Click(d, "cmdSysInfo");
        EXPECT_TRUE(d.isVisible());
        Click(d, "cmdOK");
    });
    MenuItem(m, "mnuAbout")->trigger();
    QApplication::processEvents();
    // OK unloads the about box: afterwards no instance is loaded.
    EXPECT_EQ(Forms::find<frmAbout>(), nullptr);
    // The single click on cmdSysInfo produced exactly one box, with the "unavailable" prompt.
    EXPECT_EQ(boxes(), QStringList({QString(Unavailable) + "|Pourwise"}));
}

TEST_F(AboutTest, VersionLineHasPlainNumbers) {
    // Version parts are joined with dots and no padding: 10, 0, 12 gives "10.0.12".
    EXPECT_EQ(VersionLine("Pourwise", 8, 5, 0), "Pourwise Version 8.5.0");
    EXPECT_EQ(VersionLine("Pourwise", 10, 0, 12), "Pourwise Version 10.0.12");
}

TEST_F(AboutTest, StartSysInfoFollowsTheMachineSettings) {
    struct Case {
        const char* name;
        QString pathKey;    // the first key's lines
        QString folderKey;  // the second key's lines
        QStringList programs;
        QStringList expectStarted;
        bool expectBox;
    };
    const QString tools = machine.path() + "/programs/tools";
    const QString first = machine.path() + "/programs/first/sysinfo";
    const QString inFolder = tools + "/MSINFO32.EXE";
    // In the expand_sz case the only recorded start is an empty path. Because that start fails,
    // the box appears.
    const QList<Case> cases = {
        {"the first key names the program; the second is never read", "PATH=" + first, "MSINFO=" + tools,
         {"first/sysinfo", "tools/MSINFO32.EXE"}, {first}, false},
        {"the second key's folder holds the program", "", "MSINFO=" + tools, {"tools/MSINFO32.EXE"}, {inFolder}, false},
        {"the second key's folder lacks the program", "", "MSINFO=" + tools, {"tools/other.exe"}, {}, true},
        {"nothing configured", "", "", {}, {}, true},
        {"the first key names a missing file", "PATH=" + first, "", {}, {first}, true},
        {"the first key holds another string type", "PATH=expand_sz:" + first, "", {"first/sysinfo"}, {""}, true},
        {"value names are matched without regard to case", "path=" + first, "", {"first/sysinfo"}, {first}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary folder is removed and created again, so each case starts with no settings
        // or programs.
        QDir(machine.path()).removeRecursively();
        QDir().mkpath(machine.path());
        if (!c.pathKey.isEmpty()) writeKey(PathKey, c.pathKey + "\n");
        if (!c.folderKey.isEmpty()) writeKey(FolderKey, c.folderKey + "\n");
        for (const QString& p : c.programs) program(p);
        // Earlier starts and boxes are cleared so that each case checks only its own.
        started.clear();
        MsgBoxScript::shown().clear();

        about().StartSysInfo();
        EXPECT_EQ(started, c.expectStarted);
        EXPECT_EQ(boxes(), c.expectBox ? QStringList({QString(Unavailable) + "|Pourwise"}) : QStringList());
    }
}

TEST_F(AboutTest, GetKeyValueReadsOneValueAsText) {
    // A value of 1023 characters plus its NUL fills the 1024-byte buffer exactly. TooLong has one
    // more character, and the cases show it reading as not found.
    const QString longText(1023, 'x');  // with its NUL, exactly the 1024-byte buffer
    writeKey("Vendor/Key.ini", "[General]\n"
                               "Text=C:/tools/a b.exe\n"
                               "Number=dword:0000002a\n"
                               "Expand=expand_sz:/opt/x\n"
                               "Binary=hex:01,02\n"
                               "Multi=hex(7):41,00,00\n"
                               "Literal=sz:dword:1\n"
                               "Fits=" + longText + "\n"
                               "TooLong=" + longText + "y\n");
    struct Case {
        qint32 root;
        QString key;
        QString value;
        bool expectFound;
        QString expectText;  // KeyVal starts as "before"
    };
    // "SOFTWARE\Vendor\Key" under the machine root reads the Vendor/Key.ini written above. Key and
    // value names match in any case. Under HKEY_CURRENT_USER, or with a ".." component, nothing is
    // found. "dword:0000002a" reads as decimal "42", and the "sz:" prefix is removed so "dword:1"
    // remains. A lookup that finds nothing leaves the text empty.
    const QList<Case> cases = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Text", true, "C:/tools/a b.exe"},
        {HKEY_LOCAL_MACHINE, "software\\vendor\\KEY", "TEXT", true, "C:/tools/a b.exe"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Number", true, "42"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Literal", true, "dword:1"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Fits", true, longText},
        // Other types count as found and leave the text as it was.
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Expand", true, "before"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Binary", true, "before"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Multi", true, "before"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "TooLong", false, ""},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Key", "Missing", false, ""},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Other", "Text", false, ""},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\..\\Vendor\\Key", "Text", false, ""},
        {HKEY_CURRENT_USER, "SOFTWARE\\Vendor\\Key", "Text", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.key + " " + c.value).toStdString());
        // Starting each case from "before" shows whether a lookup left the text alone or cleared
        // it.
        QString text = "before";
        EXPECT_EQ(about().GetKeyValue(c.root, c.key, c.value, text), c.expectFound);
        EXPECT_EQ(text, c.expectText);
    }
}

TEST_F(AboutTest, LaterFoldersOfTheMachineSettingsAreSearched) {
    QTemporaryDir empty, second;
    // The folders are separated by a colon. The first holds nothing, so the path key must be found
    // in the second. The program file itself still lies in the fixture's folder.
    qputenv("XDG_CONFIG_DIRS", (empty.path() + ":" + second.path()).toUtf8());
    writeKey(PathKey, "PATH=" + program("sysinfo") + "\n", second.path());
    about().StartSysInfo();
    EXPECT_EQ(started, QStringList({machine.path() + "/programs/sysinfo"}));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}
