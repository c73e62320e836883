/*
 * Tests how the main window starts up. It covers first-run defaults written to settings, a stored
 * view restored only on request, unreadable colours falling back to defaults, and the picture list
 * read at start. It also covers how a drink database that cannot be opened, is damaged, holds
 * unreadable rows or cannot be written is reported. Each case starts through the fixture's start()
 * and checks MsgBoxScript's record of the messages shown. WithoutFileOverride makes the permission
 * cases behave the same when the tests run as root.
 */
#include "ColorScheme.h"
#include "Colors.h"
#include "CustomDat.h"
#include "DrinkListCache.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SeedDatabase.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// While it lives, this thread obeys file permissions even when run by root,
// as any user's program does.
class WithoutFileOverride {
public:
    // Reads the thread's capability sets into saved_, then clears from the effective set the three
    // capabilities that let a process ignore file permissions and ownership. All three are
    // numbered below 32, so they sit in the first of the two version-3 data words.
    WithoutFileOverride() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header_, lowered);
    }
    // Puts back the saved sets, so the thread regains whatever it had before.
    ~WithoutFileOverride() { syscall(SYS_capset, &header_, saved_); }

private:
    // Pid 0 addresses the calling thread, and version 3 takes an array of two data structs.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
}  // namespace

// A first run writes each setting as text: the view switches, system colours for background,
// button and text, and fixed values for list text and title. The seven seed drinks appear sorted
// and the splash is gone. LetterIndex, counting A as 1, maps slot 2 (B) to entry 0 and slot 11 (K)
// to entry 2.
TEST_F(MainWindowTest, FirstRunWritesDefaultsAndShowsAllDrinks) {
    frmMain& m = start();
    auto value = [](const char* n) { return GetRegistryValue(SettingsKey(), n).toString(); };
    EXPECT_EQ(value("saveDrinkListInExit"), "0");
    EXPECT_EQ(value("saveDrinkListSelection"), "1");
    EXPECT_EQ(value("Background"), QString::number(SystemButtonFace()));
    EXPECT_EQ(value("Button"), value("Background"));
    EXPECT_EQ(value("Text"), QString::number(SystemWindowText()));
    EXPECT_EQ(value("TextListBox"), "16777215");
    EXPECT_EQ(value("Title"), "8388608");
    EXPECT_EQ(ColorScheme.TitleColor, 8388608u);
    EXPECT_EQ(entries(m).size(), 7);
    EXPECT_EQ(entries(m).first(), "BOURBON SOUR");  // sorted
    EXPECT_TRUE(checked(m, "mnuView_ShowAllDrinks"));
    EXPECT_FALSE(checked(m, "mnuView_SaveDrinkListOnExit"));
    EXPECT_EQ(Forms::find<frmSplash>(), nullptr);  // unloaded at the end of the load
    EXPECT_TRUE(m.lstDrinks()->isVisibleTo(&m));
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_TRUE(m.StatusBar1()->panelText(1).startsWith("Drinks loaded in "));
    EXPECT_EQ(LetterIndex[2], 0);   // BOURBON SOUR is entry 0
    EXPECT_EQ(LetterIndex[11], 2);  // KIR after BOURBON SOUR, GIN AND TONIC
}

// Selection 3 is restored only when saveDrinkListInExit is 1. Any code that names no view falls
// back to show-all, including non-numbers, values past integer range, negatives and empty text.
TEST_F(MainWindowTest, StoredViewIsRestoredOnlyWhenAsked) {
    struct Case {
        QString save, selection, checkedItem;
        int listed;
    } cases[] = {
        {"1", "3", "mnuView_SearchAllNonAlcoholicDrinks", 2},
        {"1", "1", "mnuView_ShowAllDrinks", 7},
        // A code that names no view gives the first-run view.
        {"1", "9", "mnuView_ShowAllDrinks", 7},
        {"1", "abc", "mnuView_ShowAllDrinks", 7},
        {"1", "99999999999999999999", "mnuView_ShowAllDrinks", 7},
        {"1", "-32768", "mnuView_ShowAllDrinks", 7},
        {"1", "", "mnuView_ShowAllDrinks", 7},
        {"0", "3", "mnuView_ShowAllDrinks", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        storeSetting("saveDrinkListInExit", c.save);
        storeSetting("saveDrinkListSelection", c.selection);
        frmMain& m = start();
        EXPECT_EQ(checked(m, "mnuView_SaveDrinkListOnExit"), c.save == "1");
        EXPECT_EQ(checkedView(m), c.checkedItem);
        EXPECT_EQ(entries(m).size(), c.listed);
        TearDown();
        SetUp();
    }
}

// With no database the list is empty, yet Exit still works. Processing events lets the window
// close, leaving no form loaded.
TEST_F(MainWindowTest, MissingDatabaseGivesAnEmptyListThatCanBeClosed) {
    frmMain& m = start(false);
    EXPECT_TRUE(entries(m).isEmpty());
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    EXPECT_TRUE(MenuItem(m, "mnuView_ShowAllDrinks")->isEnabled());
    MenuItem(m, "mnuExit")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Forms::count(), 0);
}

TEST_F(MainWindowTest, PictureListIsReadAtStartUp) {
    QFile f(home() + "/custom.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\r\n\\Images\\a.jpg\r\n/pics/b.jpg\r\n\\images\\c.jpg\r\n");
    f.close();
    frmMain& m = start();
    EXPECT_EQ(m.lstAddCustom()->items(), QStringList({ProgramFile("Images/a.jpg"), "/pics/b.jpg", "\\images\\c.jpg"}));
}

// Each unusable text, including 16777216 (one past the list-box default), gives that colour's
// default, with no message. The stored text is left as it was, and the readable Title value of 255
// is kept. Storing saveDrinkListInExit keeps the start from being a first run.
TEST_F(MainWindowTest, ColoursThatCannotBeReadTakeTheirFirstRunValues) {
    const quint32 face = SystemButtonFace();
    const QString bad[] = {"abc", "12345678901234567890", "1e308", "-1", "16777216", ""};
    for (const QString& value : bad) {
        SCOPED_TRACE(value.toStdString());
        storeSetting("saveDrinkListInExit", "0");  // not a first run
        storeSetting("Background", value);
        storeSetting("Text", value);
        storeSetting("Button", value);
        storeSetting("TextListBox", value);
        storeSetting("Title", "255");  // readable: kept
        start();
        EXPECT_EQ(ColorScheme.BackgroundColor, face);
        EXPECT_EQ(ColorScheme.ButtonColor, face);
        EXPECT_EQ(ColorScheme.TextColor, SystemWindowText());
        EXPECT_EQ(ColorScheme.TextListBoxColor, 16777215u);
        EXPECT_EQ(ColorScheme.TitleColor, 255u);
        EXPECT_EQ(GetRegistryValue(SettingsKey(), "Background").toString(), value);  // left as stored
        EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
        TearDown();
        SetUp();
    }
    // A colour deleted by hand is not black either.
    storeSetting("saveDrinkListInExit", "0");
    start();
    EXPECT_EQ(ColorScheme.TextListBoxColor, 16777215u);
    EXPECT_EQ(ColorScheme.TitleColor, 8388608u);
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreSaidOnceAndTheProgramRuns) {
    QFile blocker(home() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // XDG_CONFIG_HOME points inside a regular file, so the settings folder cannot be created. The
    // failure is said once, the defaults still apply and the view tick still follows the menu.
    qputenv("XDG_CONFIG_HOME", (home() + "/blocked/config").toUtf8());
    frmMain& m = start();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("cannot be saved")) << MsgBoxScript::shown()[0].prompt.toStdString();
    EXPECT_EQ(ColorScheme.BackgroundColor, SystemButtonFace());
    EXPECT_EQ(ColorScheme.TextColor, SystemWindowText());
    EXPECT_EQ(ColorScheme.TitleColor, 8388608u);
    EXPECT_EQ(entries(m).size(), 7);
    EXPECT_FALSE(checked(m, "mnuView_SaveDrinkListOnExit"));
    // The tick follows the view shown, though it cannot be stored.
    MenuItem(m, "mnuView_ShowFavorites")->trigger();
    EXPECT_EQ(checkedView(m), "mnuView_ShowFavorites");
}

// A drink file that cannot be opened is said at start, with its cause; the
// program runs on with an empty list, and later commands name the cause too.
TEST_F(MainWindowTest, ADrinkFileThatCannotBeOpenedIsSaidAtStartWithItsCause) {
    // The program folder is new for each case.
    const auto file = [this] { return home() + "/Pourwise.dat"; };
    // Each case leaves Pourwise.dat in a different unusable state before start(false), which must
    // open the file as prepared. The start message gives the cause and the path. A later command
    // that needs the database must repeat the same cause.
    const auto writeFile = [&](const QByteArray& bytes) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const struct {
        const char* file;
        std::function<void()> make;
        const char* cause;
    } cases[] = {
        {"missing", [] {}, "is missing."},
        {"zero bytes", [&] { writeFile({}); }, "is empty."},
        {"not a database", [&] { writeFile(QByteArray(8192, '\x5a')); }, "Not a valid password, or"},
        {"another password",
         [&] { BuildDrinkDatabase(QStringLiteral(POURWISE_TEST_SEED), file(), QStringLiteral("Other#123")); },
         "Not a valid password, or"},
        {"a missing table",
         [&] {
             buildDatabase();
             Database::open(file(), ProgramSettings::databasePassword())->execute("DROP TABLE Tips");
         },
         "its tables are missing"},
        {"a folder", [&] { QDir().mkpath(file()); }, "is not a file"},
        {"cut short",
         [&] {
             buildDatabase();
             QFile::resize(file(), QFileInfo(file()).size() / 2);
         },
         "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        c.make();
        frmMain& m = start(false);
        EXPECT_TRUE(entries(m).isEmpty());
        EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        const QString said = MsgBoxScript::shown()[0].prompt;
        EXPECT_TRUE(said.startsWith("The drink database cannot be opened, so the drink list is empty.")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.cause)) << said.toStdString();
        EXPECT_TRUE(said.contains(file())) << said.toStdString();

        MsgBoxScript::expectError("The drink database is not open.");
        MenuItem(m, "mnuAddShoppingList")->trigger();
        ASSERT_EQ(MsgBoxScript::shown().size(), 2);
        EXPECT_TRUE(MsgBoxScript::shown()[1].prompt.contains("The drink database is not open.")) << said.toStdString();
        EXPECT_TRUE(MsgBoxScript::shown()[1].prompt.contains(c.cause));
        TearDown();
        SetUp();
    }
}

// A file damaged past its first pages opens, but cannot be read through:
// the failed list load is said at start too.
TEST_F(MainWindowTest, ADrinkFileDamagedPastItsFirstPagesIsSaidAtStart) {
    // Three thousand drinks spread the data over many pages. Overwriting the middle half with
    // filler keeps the start of the file, so it opens but the list load fails part way.
    openDatabase();
    AddManyDrinks(3000, "BULK", "Gin");  // pages well past the first
    DrinkDatabase.reset();
    const QString path = home() + "/Pourwise.dat";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    f.seek(size / 4);
    f.write(QByteArray(int(size / 2), '\x5a'));
    f.close();
    frmMain& m = start(false);
    EXPECT_TRUE(MenuItem(m, "mnuExit")->isEnabled());
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    const QString said = MsgBoxScript::shown()[0].prompt;
    EXPECT_TRUE(said.startsWith("The drink database " + path + " cannot be read, so the drink list is incomplete."))
        << said.toStdString();
}

// Three bad rows are added: a name too long to read, an ID above 32 bits and a DrinkInfo line with
// a text ID. The seven seed drinks plus BIG ID make eight. The long name is left out and named
// once, even after a second show-all.
TEST_F(MainWindowTest, RowsThatCannotBeReadAreLeftOutAndNamedOnce) {
    openDatabase();
    ExecuteSQL("INSERT INTO Drinks (ID, Name) VALUES (901, ?)", {QString(40000, 'A')});  // longer than a name can be
    ExecuteSQL("INSERT INTO Drinks (ID, Name) VALUES (5000000000, ?)", {EncodeText("BIG ID")});
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID) VALUES ('abc', 1)");  // a line of no drink
    frmMain& m = start(false);  // on the database as changed
    EXPECT_EQ(entries(m).size(), 8);  // every drink that can be read
    EXPECT_TRUE(entries(m).contains("BIG ID"));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("ID 901: its name cannot be read (Overflow)"))
        << MsgBoxScript::shown()[0].prompt.toStdString();

    m.mnuView_ShowAllDrinks_Click();
    EXPECT_EQ(entries(m).size(), 8);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1);  // named once

    // A computed view reads IDs as whole numbers: the one beyond 32 bits is named.
    for (int pass = 0; pass < 2; ++pass) {
        // This view reads IDs as 32-bit numbers, so 5000000000 overflows. Across two passes the
        // overflow is named in a single message.
        m.mnuView_SearchAllNonAlcoholicDrinks_Click();
        EXPECT_EQ(entries(m), QStringList({"ORANGE JUICE ON ICE", "VIRGIN MARY"}));
    }
    ASSERT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_TRUE(MsgBoxScript::shown()[1].prompt.contains("ID 5000000000: its ID cannot be read (Overflow)"))
        << MsgBoxScript::shown()[1].prompt.toStdString();

    // Showing such a drink names it with the failure.
    m.mnuView_ShowAllDrinks_Click();
    // expectError answers the message from the selection's own click. A direct lstDrinks_Click
    // must still raise, naming the drink and its ID.
    MsgBoxScript::expectError("The drink BIG ID (ID 5000000000) cannot be shown whole.");  // the selection's own click
    select(m, "BIG ID");
    try {
        m.lstDrinks_Click();
        ADD_FAILURE() << "an ID beyond 32 bits was shown";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("The drink BIG ID (ID 5000000000)")) << e.description().toStdString();
    }
}

// The database is tried writable, with a read-only file and in a read-only folder. The list loads
// fully each time, and only the read-only cases say once that changes cannot be saved. The
// folder's write bit is restored before TearDown so the folder can be removed.
TEST_F(MainWindowTest, AReadOnlyDatabaseIsSaidOnceAtStartUp) {
    const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    for (const char* readOnly : {"", "file", "folder"}) {
        SCOPED_TRACE(readOnly);
        buildDatabase();
        if (readOnly == std::string("file")) QFile::setPermissions(home() + "/Pourwise.dat", QFile::ReadOwner);
        if (readOnly == std::string("folder")) QFile::setPermissions(home(), readOnlyFolder);
        WithoutFileOverride asAnyUser;
        frmMain& m = start(false);
        EXPECT_EQ(entries(m).size(), 7);
        QFile::setPermissions(home(), readOnlyFolder | QFile::WriteOwner);
        ASSERT_EQ(MsgBoxScript::shown().size(), *readOnly ? 1 : 0);
        if (*readOnly) {
            EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("changes cannot be saved"));
        }
        TearDown();
        SetUp();
    }
}

// On a drink file that cannot take changes the computed views show the list
// they computed, every time, and leave the cache as it was.
TEST_F(MainWindowTest, ComputedViewsOfAReadOnlyDatabaseShowTheirListWithoutCaching) {
    // Each computed view runs twice on a database that cannot be written. The list is computed
    // every time, no cache flag is set and no message appears. In the older file the stale KIR
    // answer stored for CurrentStock must not show, and its answers must stay in the drink
    // columns.
    const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    const struct {
        void (frmMain::*handler)();
        const char* flag;
        QStringList expected;
    } views[] = {
        {&frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click, "CurrentStock", {"ORANGE JUICE ON ICE", "SCREWDRIVER"}},
        {&frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click, "NonAlcoholic", {"ORANGE JUICE ON ICE", "VIRGIN MARY"}},
        {&frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click, "CurrentStockNonAlcoholic",
         {"ORANGE JUICE ON ICE"}},
    };
    // A file of an earlier version too, whose answers cannot be moved: its
    // columns are not trusted, and the file is left as it was.
    for (const QString readOnly : {"file", "folder", "older file"}) {
        SCOPED_TRACE(readOnly.toStdString());
        openDatabase();
        SetIngredientFlags("Vodka", true, false);
        SetIngredientFlags("Orange Juice", true, true);
        SetIngredientFlags("Tomato Juice", true, true);
        if (readOnly == "older file") {
            ClearView("CurrentStock");
            StoreInView("CurrentStock", {DrinkIdOf("KIR")});
            MarkViewValid("CurrentStock");
            ViewAnswersInDrinkColumns();
        }
        DrinkDatabase.reset();
        if (readOnly != "folder") QFile::setPermissions(home() + "/Pourwise.dat", QFile::ReadOwner);
        if (readOnly == "folder") QFile::setPermissions(home(), readOnlyFolder);
        {
            WithoutFileOverride asAnyUser;
            frmMain& m = start(false);
            ASSERT_TRUE(DrinkDatabaseReadOnly());
            MsgBoxScript::shown().clear();  // the start-up notice
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& v : views) {
                    SCOPED_TRACE(v.flag);
                    (m.*v.handler)();
                    EXPECT_EQ(entries(m), v.expected);
                    EXPECT_FALSE(IsDrinkListCached(v.flag));
                }
            EXPECT_EQ(ViewAnswersInOwnTables(), readOnly != "older file");
            EXPECT_TRUE(MsgBoxScript::shown().isEmpty()) << MsgBoxScript::shown()[0].prompt.toStdString();
        }
        // Write access is given back before TearDown so the case's files can be deleted.
        QFile::setPermissions(home(), readOnlyFolder | QFile::WriteOwner);
        QFile::setPermissions(home() + "/Pourwise.dat", QFile::ReadOwner | QFile::WriteOwner);
        TearDown();
        SetUp();
    }
}
