/*
 * Exercises the drink-database update window end to end against a fake HTTP exchange. Each test
 * opens the window from the main window's menu and lets a scripted modal handler drive one update
 * run. It then checks the grid rows, status text, message boxes, the stored last-update setting,
 * the drink count and the files left in the program folder. The fixture points the program at the
 * fake server and swaps in the shell-open and today hooks; TearDown restores them and the default
 * locale, because several tests change them. Rows are captured as status|date|count|file so whole
 * lines can be compared.
 */
#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "OnlineFixture.h"
#include "UpdateListing.h"
#include "frmUpdate.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {
QByteArray Item(const QString& date, const QString& file, const QString& count) {
    return ("<update><date>" + date + "</date><file>" + file + "</file><count>" + count + "</count></update>").toUtf8();
}
// Joins the entries with no separator; an empty list yields <updates></updates>.
QByteArray Listing(const QList<QByteArray>& items) { return "<updates>" + items.join() + "</updates>"; }

class UpdateTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // After the base setup, the program in home() is directed at the fake server's base URL
        // for every request the window makes.
        PointAt(home(), server.baseUrl());
        // Any page or file the window asks the shell to open is only recorded in opened, so tests
        // can assert on it.
        frmUpdate::ShellOpen() = [this](const QString& file) { opened << file; };
    }
    void TearDown() override {
        // Undoes the hooks and locale that tests may have changed, before the base fixture is torn
        // down.
        frmUpdate::ShellOpen() = nullptr;
        frmUpdate::Today() = [] { return QDate::currentDate(); };
        QLocale::setDefault(QLocale::system());
        MainWindowTest::TearDown();
    }

    // What run() saw inside the modal window; open stays false when the window was already gone or
    // hidden after activation, so the other fields stay at their defaults.
    struct Seen {
        bool open = false;
        QStringList rows;  // status|date|count|file
        QString status;
        bool okEnabled = false;
    };
    // Opens the window from its menu item, runs the update once it is
    // active, and closes it with OK.
    Seen run(QWidget& m) {
        Seen seen;
        // The handler must be queued before the menu item fires; it captures seen by reference and
        // finishes before run() returns, so seen is complete when read.
        ModalScript::queue("frmUpdate", [&](QDialog& d) {
            // Becomes null if the dialog is deleted during event processing or the run, which
            // guards every later access.
            QPointer<QDialog> alive(&d);
            // The test starts the run itself: a slow machine must not let the
            // window's own timer start it first.
            static_cast<frmUpdate&>(d).UpdateTimer.stop();
            QApplication::processEvents();  // activation
            // A failed connection check during activation closes the window, which leaves
            // seen.open false.
            if (!alive || !d.isVisible()) return;
            seen.open = true;
            auto& u = static_cast<frmUpdate&>(d);
            // Runs the update synchronously in place of the timer, so the grid and status are
            // final when read below.
            u.UpdateTimer_Timer();
            // The run itself can destroy the window, for example when a new version is accepted.
            if (!alive) return;
            QTableWidget* grid = u.MSFlexGrid1();
            // The file column is hidden from the user but still read below as the fourth field of
            // each row.
            EXPECT_TRUE(grid->isColumnHidden(3));  // the file column
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 4; ++c) cells << grid->item(r, c)->text();
                seen.rows << cells.join('|');
            }
            seen.status = u.StatusBar1()->panelText(1);
            seen.okEnabled = u.cmdOK()->isEnabled();
            // OK closes the window; tests then expect the main list to have been reloaded.
            u.cmdOK()->click();
        });
        // Opens the window modally; the queued handler runs inside, and the call returns once the
        // dialog is closed.
        MenuItem(m, "mnuUpdateDatabase")->trigger();
        return seen;
    }
    // Returns the stored text as written, so tests can compare it byte for byte with what they
    // stored.
    static QString lastUpdate() { return GetRegistryValue(SettingsKey(), "lastUpdate").toString(); }
    static QByteArray settingsBytes() {
        QFile settings(RegistryKeyFile(SettingsKey()));
        // Yields empty bytes when the settings file cannot be opened, for example after it has
        // been removed.
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    }
    static double drinks() {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT COUNT(*) FROM Drinks");
        return CDbl(rs->field(0));
    }
    QStringList leftovers() const {
        // The names an update run may leave in the program folder: the listing file, anything
        // starting with upd, and the run's working folder; every test expects none of them after a
        // run.
        return QDir(home()).entryList({"drinkUpdates.xml", "upd*", "UpdateRun.tmp"}, QDir::Files | QDir::Dirs);
    }
    // Every file of the program folder but the database, with its bytes.
    QMap<QString, QByteArray> programFiles() const {
        QMap<QString, QByteArray> files;
        // Hidden entries are included so dot-files count too; the database is skipped because
        // imports change it by design.
        for (const QFileInfo& f : QDir(home()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (f.fileName() == "Pourwise.dat") continue;
            QFile file(f.filePath());
            // Folders, and files that cannot be opened, are stored as the bytes "dir", so a new
            // folder still makes the maps differ.
            files[f.fileName()] = f.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("dir");
        }
        return files;
    }
    static QString integrity() {
        // Returns the first row of SQLite's integrity check, which is the text ok when the
        // database passes.
        RecordsetPtr rs = OpenReadOnlyRecordset("PRAGMA integrity_check");
        return rs->field(0).toString();
    }

    FakeExchange server;
    QStringList opened;
};
}  // namespace

// Every reply tried here ends with the window closed before it is shown and one connection
// message, and no listing is ever requested.
TEST_F(UpdateTest, UnreachableServerClosesTheWindowBeforeAnyRequest) {
    QWidget& m = start();
    // A long reply is cut off after a few bytes, not held whole.
    for (const QByteArray& answer : {QByteArray("1"), QByteArray("0 "), QByteArray("0\r\n"), QByteArray(8 << 20, '0'), QByteArray()}) {
        MsgBoxScript::shown().clear();
        const int before = int(server.requests().size());
        if (answer.isEmpty()) PointAt(home(), "http://127.0.0.1:1");  // nobody listens
        server.set("/SD/CheckInternet.asp", answer);
        const Seen seen = run(m);
        EXPECT_FALSE(seen.open) << answer.toStdString();
        // Nothing listens on port 1, so the fake server sees no new request in that case.
        EXPECT_EQ(server.requests().size(), answer.isEmpty() ? before : before + 1);
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown()[0].title, "Pourwise unable to connect with the drink database");
    }
    // Across all five tries, no listing was ever asked for.
    EXPECT_EQ(server.requestLines().filter("GetDrinkUpdates").size(), 0);
    EXPECT_EQ(lastUpdate(), "6/30/03");  // the window's load writes the default
}

TEST_F(UpdateTest, ImportsEveryNewerUpdateAndRecordsTheDay) {
    QWidget& m = start();
    // Only entries dated strictly after this stored day are queued, and only when their file name
    // stays a plain name in the program folder.
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({
        Item("8/1/03", "upd1", "2"),
        Item("7/15/03", "updSame", "1"),     // the same day: skipped
        Item("1/2/2003", "updOld", "1"),     // older
        Item("9/1/2003", "..", "1"),         // names that leave the program folder
        Item("9/1/2003", "../upd", "1"),
        Item("9/1/2003", "a\\upd", "1"),
        Item("9/1/2003", "", "1"),
        Item("10/1/03", "upd2", "1"),
    }));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}, {"3 oz", "cranberry juice", "Y", ""}}),
                                         DrinkXml("Screwdriver", {{"1 oz", "Vodka", "N", ""}})}));
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}})}));
    const double before = drinks();

    const Seen seen = run(m);
    // Listing order is kept: upd1 then upd2, each with the count as listed.
    EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|8/1/03|2|upd1", "Drink Update Completed|10/1/03|1|upd2"}));
    EXPECT_EQ(seen.status, "Drink Database Completed.  Enjoy!");
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(drinks(), before + 2);
    // After a complete run, today's date is stored in the settings' own text form.
    EXPECT_EQ(lastUpdate(), StoredDateText(QDate::currentDate()));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    QStringList lines = server.requestLines();
    // The stored two-digit year goes to the exchange as a four-digit year (7/15/03 becomes
    // 7/15/2003); the version file is fetched before any document.
    EXPECT_EQ(lines, QStringList({"GET /SD/CheckInternet.asp",
                                  "GET /SD/GetDrinkUpdates.asp?hash_code=PW1X7Q&last_update=7/15/2003",
                                  "GET /SD/PVversion.txt", "GET /SD/upd1.xml", "GET /SD/upd2.xml"}));
    // OK reloaded the main list.
    EXPECT_TRUE(entries(m).contains("SEA BREEZE"));
    EXPECT_TRUE(entries(m).contains("ZOMBIE"));

    // The next run finds nothing newer.
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item(ExchangeDateText(QDate::currentDate()), "upd3", "1")}));
    const Seen again = run(m);
    EXPECT_TRUE(again.rows.isEmpty());
    EXPECT_EQ(again.status, "You have the latest update.");
}

TEST_F(UpdateTest, EmptyOrBlankListingsAndNothingNew) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    // An empty or whitespace-only body is a download problem with a message; an empty listing or
    // one with only older entries is simply up to date.
    struct Case { QByteArray listing; bool message; } cases[] = {
        {"", true}, {"   ", true}, {"<updates/>", false}, {Listing({Item("7/1/03", "upd1", "1")}), false}};
    for (const Case& c : cases) {
        MsgBoxScript::shown().clear();
        // Answers the one message box these cases show, so the run can go on.
        if (c.message) MsgBoxScript::queueAnswer(vbOK);
        server.set("/SD/GetDrinkUpdates.asp", c.listing);
        const Seen seen = run(m);
        EXPECT_TRUE(seen.rows.isEmpty());
        EXPECT_TRUE(seen.okEnabled);
        // A run that imported nothing leaves the stored day untouched.
        EXPECT_EQ(lastUpdate(), "7/15/03");
        EXPECT_TRUE(leftovers().isEmpty());
        if (c.message) {
            ASSERT_EQ(MsgBoxScript::shown().size(), 1) << c.listing.toStdString();
            EXPECT_EQ(MsgBoxScript::shown()[0].title, "There was a problem downloading the update file");
            EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "Please try again.  If you continue to have problems please contact "
                                                       "Tovik Software Support at drinks@pourwise.example.");
        } else {
            EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
            EXPECT_EQ(seen.status, "You have the latest update.");
        }
    }
}

TEST_F(UpdateTest, VersionOffer) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", "<updates/>");
    // Only the first case matches the version text exactly; a trailing line end, an empty reply,
    // different case or a higher number all lead to the offer.
    struct Case { QByteArray version; bool offered; } cases[] = {
        {"Pourwise 1.0", false}, {"Pourwise 1.0\r\n", true}, {"", true}, {"pourwise 1.0", true}, {"Pourwise 1.1", true}};
    for (const Case& c : cases) {
        MsgBoxScript::shown().clear();
        server.set("/SD/PVversion.txt", c.version);
        // No declines the download and lets the drink update go on.
        if (c.offered) MsgBoxScript::queueAnswer(vbNo);
        const Seen seen = run(m);
        EXPECT_EQ(MsgBoxScript::shown().size(), c.offered ? 1 : 0) << c.version.toStdString();
        EXPECT_EQ(seen.status, "You have the latest update.");  // No goes on with the drink update
        if (c.offered) {
            EXPECT_EQ(MsgBoxScript::shown()[0].title, "New version available");
            EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "There is a newer version of Pourwise available would you like to download it?");
        }
    }
    // Declining never opens anything.
    EXPECT_TRUE(opened.isEmpty());

    // Yes opens the download page and shuts the program down.
    server.set("/SD/PVversion.txt", "Pourwise 2.0");
    MsgBoxScript::queueAnswer(vbYes);
    run(m);
    // The download page is built from the server's base URL.
    EXPECT_EQ(opened, QStringList({server.baseUrl() + "/download.asp"}));
    // The shutdown happens on the event loop, so events are processed before the main window is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(TheMainWindow(), nullptr);
    // Accepting ends the run before any update document is fetched.
    EXPECT_EQ(server.requestLines().filter("/SD/upd").size(), 0);
}

TEST_F(UpdateTest, AFailedDownloadOrImportStopsTheRunAndTheNextRunOffersItAgain) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("8/1/03", "upd1", "1"), Item("9/1/03", "upd2", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    const double before = drinks();

    // The second download fails: nothing is imported.
    const Seen failed = run(m);
    // The rows and the status say what failed.
    EXPECT_EQ(failed.rows.value(0).section('|', 0, 0), "Not imported");
    EXPECT_EQ(failed.rows.value(1).section('|', 0, 0), "Download failed");
    EXPECT_TRUE(failed.status.startsWith("Update failed: ")) << failed.status.toStdString();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(failed.okEnabled);
    EXPECT_EQ(drinks(), before);
    EXPECT_EQ(lastUpdate(), "7/15/03");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();

    // The second document is refused: the first stays, the second leaves nothing.
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}}), DrinkXml("Bad", {}, "x")}));
    const Seen refused = run(m);
    EXPECT_EQ(refused.rows.value(0).section('|', 0, 0), "Drink Update Completed");
    EXPECT_EQ(refused.rows.value(1).section('|', 0, 0), "Import failed");
    EXPECT_EQ(MsgBoxScript::shown().size(), 2);
    // Only Sea Breeze from upd1 is added; Zombie is absent, so the refused document's drinks were
    // all undone.
    EXPECT_EQ(drinks(), before + 1);
    EXPECT_EQ(DrinkIdOf("ZOMBIE"), -1);
    // The day is not stored, so the next run lists both updates again.
    EXPECT_EQ(lastUpdate(), "7/15/03");
    EXPECT_TRUE(leftovers().isEmpty());

    // Mended on the server: the same updates come again; the stored drink is skipped.
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}})}));
    const Seen mended = run(m);
    EXPECT_EQ(mended.rows.size(), 2);
    EXPECT_EQ(drinks(), before + 2);
    EXPECT_EQ(lastUpdate(), StoredDateText(QDate::currentDate()));
}

TEST_F(UpdateTest, AListingThatCannotBeReadStopsTheRunAndIsQuotedAsText) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    // Each case pairs a listing with the text its error must quote; an empty quoted text only
    // requires some message.
    struct Case { QByteArray listing; QString quoted; } cases[] = {
        {Listing({Item("someday", "upd1", "1")}), "The release date 'someday' is not a date."},
        {Listing({Item("8/1/03", "upd1", "many")}), "The drink count 'many' is not a number."},
        {"<updates><u><date>8/1/03</date>", ""},
        // Markup and controls from the server show as the characters they are.
        {Listing({Item("&lt;a href=\"http://phish.invalid\"&gt;Click&lt;/a&gt;&lt;h1&gt;Big&lt;/h1&gt;", "upd1", "1")}),
         "The release date '<a href=\"http://phish.invalid\">Click</a><h1>Big</h1>' is not a date."},
        {Listing({Item("8/1/03&#9;&#13;&#10;x", "upd1", "1")}), "The release date '8/1/03???x' is not a date."},
        {"<updates><u><date>8/1/03\x01</date></u></updates>", "The XML document is not valid: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing.toStdString());
        MsgBoxScript::shown().clear();
        server.set("/SD/GetDrinkUpdates.asp", c.listing);
        const Seen seen = run(m);
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        const QString said = MsgBoxScript::shown()[0].prompt;
        EXPECT_TRUE(said.startsWith("The drink update could not be completed.\r\n\r\n")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.quoted)) << said.toStdString();
        EXPECT_TRUE(seen.status.startsWith("Update failed: ")) << seen.status.toStdString();
        EXPECT_TRUE(seen.status.contains(c.quoted)) << seen.status.toStdString();
        // The heading itself holds line ends, so only the text after the blank line and the status
        // are checked for characters below 32.
        for (const QString& text : {said.mid(said.indexOf("\r\n\r\n") + 4), seen.status})
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 32; }))
                << text.toStdString();
        EXPECT_TRUE(seen.okEnabled);
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(lastUpdate(), "7/15/03");
    }
}

TEST_F(UpdateTest, ListedNamesNeverMeetTheFilesOfTheProgramOrTheEngine) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    // Names of the database and its side files, the settings file, the listing file, the working
    // folder and a bare numbered document; each is served at its name plus ".xml".
    const QStringList names = {"Pourwise.dat-journal", "Pourwise.dat-wal", "Pourwise.dat-shm", "Pourwise.dat",
                               "Pourwise.ini", "drinkUpdates.xml", "UpdateRun.tmp", "1.xml"};
    QList<QByteArray> items;
    for (int i = 0; i < names.size(); ++i) {
        items << Item("8/1/03", names[i], "1");
        // Each entry carries one uniquely named drink, so every import adds exactly one.
        server.set("/SD/" + names[i] + ".xml", Document({DrinkXml("Listed " + QString::number(i), {{"1 oz", "Vodka", "N", ""}})}));
    }
    server.set("/SD/GetDrinkUpdates.asp", Listing(items));
    const QMap<QString, QByteArray> before = programFiles();
    const double drinksBefore = drinks();

    const Seen seen = run(m);
    EXPECT_EQ(seen.rows.size(), names.size());
    EXPECT_EQ(seen.status, "Drink Database Completed.  Enjoy!");
    EXPECT_EQ(drinks(), drinksBefore + names.size());
    // Every program file is byte-identical afterwards, so no listed name was written into the
    // program folder.
    EXPECT_EQ(programFiles(), before);
    EXPECT_EQ(integrity(), "ok");
    // The names pick the addresses, percent-encoded as they need.
    EXPECT_EQ(server.requestLines().filter("GET /SD/Pourwise.dat-journal.xml").size(), 1);

    // A hot journal header as the reply: not a document, and never beside the database.
    storeSetting("lastUpdate", "7/15/03");
    // 512 zero bytes whose first eight bytes are replaced with a fixed header, served as the
    // document for the journal's name.
    QByteArray journal(512, '\0');
    journal.replace(0, 8, QByteArray::fromHex("d9d505f920a163d7"));
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("9/1/03", "Pourwise.dat-journal", "1")}));
    server.set("/SD/Pourwise.dat-journal.xml", journal);
    const Seen refused = run(m);
    // The reply is refused with one message; drinks, files and database integrity stay as after
    // the first run.
    EXPECT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(drinks(), drinksBefore + names.size());
    EXPECT_EQ(programFiles(), before);
    EXPECT_EQ(integrity(), "ok");
}

TEST_F(UpdateTest, AnInterruptedRunLosesNoUpdate) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    // What a run killed during its import left: its folder, and a document
    // that an earlier version kept under the listed name.
    ASSERT_TRUE(QDir(home()).mkpath("UpdateRun.tmp"));
    // The left-over documents hold the same drink that is listed, so any double import would show
    // in the count.
    for (const QString& f : {QString("UpdateRun.tmp/1.xml"), QString("UpdateRun.tmp/drinkUpdates.xml"), QString("upd1")}) {
        QFile file(home() + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    }
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("8/1/03", "upd1", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    const double before = drinks();

    const Seen seen = run(m);
    // The listed update is downloaded again and reported once.
    EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|8/1/03|1|upd1"}));
    EXPECT_EQ(drinks(), before + 1);
    EXPECT_EQ(lastUpdate(), StoredDateText(QDate::currentDate()));
    // The left-over working folder is removed by the run.
    EXPECT_FALSE(QFileInfo::exists(home() + "/UpdateRun.tmp"));
}

TEST_F(UpdateTest, ReleaseDatesWithTimesAndOtherFormsAndCountsAsListed) {
    QWidget& m = start();
    const QString digits400(400, '7');
    // Per case: locale, stored day, listed date and count, whether the entry is queued, whether a
    // message is shown, and the count as the grid shows it.
    struct Case { const char* locale; QString last, date, count; bool queued, fails; QString shown; } cases[] = {
        {"en_US", "1/5/2024", "1/5/2024 10:30:00 AM", "1", true, false, "1"},  // later the same day
        {"en_US", "1/5/2024", "1/5/2024", "1", false, false, ""},
        {"en_US", "1/4/2024", "2024-01-05", "1", true, false, "1"},
        {"en_US", "1/4/2024", "2024-01-05T00:00:01", "1", true, false, "1"},
        {"en_US", "7/14/2003", "July 15, 2003", "1", true, false, "1"},
        {"en_US", "7/16/2003", "July 15, 2003", "1", false, false, ""},
        // Dotted release dates are day-first in every locale: 2 March.
        {"en_US", "2024-02-10", "02.03.2024", "1", true, false, "1"},
        {"de_DE", "2024-02-10", "02.03.2024", "1", true, false, "1"},
        {"en_US", "2024-03-03", "02.03.2024", "1", false, false, ""},
        // A count that does not fit is shown as listed; the run goes on.
        {"en_US", "1/4/2024", "2024-01-05", "1e10", true, false, "10000000000"},
        {"en_US", "1/4/2024", "2024-01-05", "1,000", true, false, "1000"},
        {"de_DE", "1/4/2024", "2024-01-05", "3,5", true, false, "3.5"},
        {"en_US", "1/4/2024", "2024-01-05", "1e300", true, false, "1e300"},
        {"en_US", "1/4/2024", "2024-01-05", digits400, true, false, digits400},
        {"en_US", "1/4/2024", "no date", "1", false, true, ""},
        {"en_US", "1/4/2024", "2024-01-05", "NaN", false, true, ""},
        {"en_US", "1/4/2024", "2024-01-05", "many", false, true, ""},
    };
    for (const Case& c : cases) {
        // Only the first 20 characters of the count go into the trace, so the 400-digit case stays
        // readable.
        const QString what = QString(c.locale) + " " + c.date + " " + c.count.left(20);
        SCOPED_TRACE(what.toStdString());
        QLocale::setDefault(QLocale(c.locale));
        MsgBoxScript::shown().clear();
        storeSetting("lastUpdate", c.last);
        server.set("/SD/GetDrinkUpdates.asp", Listing({Item(c.date, "upd1", c.count)}));
        // An empty document imports without error, so only the queueing and the shown count are
        // under test.
        server.set("/SD/upd1.xml", Document({}));
        const Seen seen = run(m);
        ASSERT_EQ(seen.rows.size(), c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(seen.rows[0].section('|', 2, 2), c.shown);
        }
        EXPECT_EQ(MsgBoxScript::shown().size(), c.fails ? 1 : 0);
        // The stored day changes exactly when an entry was queued and imported.
        EXPECT_EQ(lastUpdate() == c.last, !c.queued);
    }
}

TEST_F(UpdateTest, AStoredDateMeansOneDayWhateverLocaleWroteAndReadsIt) {
    QWidget& m = start();
    // Five locales as writer and as reader, with two days each, make 50 runs; n gives every run
    // its own document names, so each import adds new drinks.
    const char* locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"};
    // A day of 12 or less, where the orders disagree, and one above 12.
    const QDate days[] = {{2026, 3, 5}, {2026, 12, 15}};
    int n = 0;
    for (const char* writer : locales)
        for (const char* reader : locales)
            for (const QDate& day : days) {
                SCOPED_TRACE(QString("%1 then %2, %3").arg(writer, reader, day.toString(Qt::ISODate)).toStdString());
                const QString older = "a" + QString::number(n), newer = "b" + QString::number(n);
                ++n;
                server.set("/SD/" + older + ".xml", Document({DrinkXml("Older " + older, {{"1 oz", "Vodka", "N", ""}})}));
                server.set("/SD/" + newer + ".xml", Document({DrinkXml("Newer " + newer, {{"1 oz", "Vodka", "N", ""}})}));
                // Resets to the shipped default so the first run always finds its entry newer.
                storeSetting("lastUpdate", "6/30/03");
                MsgBoxScript::shown().clear();

                // Under the writer's locale a run completes on `day`...
                QLocale::setDefault(QLocale(writer));
                // Fixes today to day, so the first run stores day under the writer's locale.
                frmUpdate::Today() = [day] { return day; };
                // Listing only the day before makes the first run queue exactly one entry.
                server.set("/SD/GetDrinkUpdates.asp", Listing({Item(ExchangeDateText(day.addDays(-1)), older, "1")}));
                EXPECT_EQ(run(m).rows.size(), 1);

                // ...and a later run under the reader's finds only what is newer.
                QLocale::setDefault(QLocale(reader));
                // The second run happens two days later under the reader's locale.
                frmUpdate::Today() = [day] { return day.addDays(2); };
                server.set("/SD/GetDrinkUpdates.asp",
                           Listing({Item(ExchangeDateText(day.addDays(-1)), older, "1"), Item(ExchangeDateText(day), older, "1"),
                                    Item(ExchangeDateText(day.addDays(1)), newer, "1")}));
                const Seen seen = run(m);
                EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|" + ExchangeDateText(day.addDays(1)) + "|1|" + newer}));
                EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
                EXPECT_NE(DrinkIdOf("OLDER " + older.toUpper()), -1);
                EXPECT_NE(DrinkIdOf("NEWER " + newer.toUpper()), -1);
                // The second run stores its own today, two days after day.
                EXPECT_EQ(lastUpdate(), StoredDateText(day.addDays(2)));
                // The exchange was sent the stored day month-first.
                EXPECT_EQ(server.requestLines().filter("GetDrinkUpdates").last(),
                          "GET /SD/GetDrinkUpdates.asp?hash_code=PW1X7Q&last_update=" + ExchangeDateText(day));
            }
}

TEST_F(UpdateTest, AnUnreadableStoredDateIsKeptUntilARunCompletesFromTheShippedDay) {
    QWidget& m = start();
    storeSetting("lastUpdate", "someday");
    // Nothing after the shipped drinks' day: the text stays as it was.
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("6/30/03", "upd1", "1")}));
    EXPECT_EQ(run(m).status, "You have the latest update.");
    // Nothing completed, so the unreadable text is not replaced.
    EXPECT_EQ(lastUpdate(), "someday");

    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("6/30/03", "upd0", "1"), Item("8/1/03", "upd1", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    const Seen seen = run(m);
    EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|8/1/03|1|upd1"}));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    // The first listing request of the test asks from the shipped day, 6/30/2003.
    EXPECT_EQ(server.requestLines().filter("GetDrinkUpdates").value(0),
              "GET /SD/GetDrinkUpdates.asp?hash_code=PW1X7Q&last_update=6/30/2003");
    EXPECT_EQ(lastUpdate(), StoredDateText(QDate::currentDate()));
}

TEST_F(UpdateTest, ADayThatCannotBeStoredIsSaidAndNotCalledComplete) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("8/1/03", "upd1", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    // The settings are lost while the document downloads: nothing more can be stored.
    const QString settings = RegistryKeyFile(SettingsKey());
    // Removes the settings file when the document is requested, after the listing was read, so the
    // later save of the day fails.
    server.onRequest([settings](const QString& page) {
        if (page == "/SD/upd1.xml") QFile::remove(settings);
    });
    const Seen seen = run(m);
    // Cleared so the removal cannot happen on any later request.
    server.onRequest(nullptr);
    // The import still completes and its row is reported as done.
    EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|8/1/03|1|upd1"}));
    EXPECT_NE(DrinkIdOf("SEA BREEZE"), -1);
    EXPECT_EQ(seen.status, "Drinks added; the date of this update could not be saved.");
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    const QString said = MsgBoxScript::shown()[0].prompt;
    // The message names the settings file in native separators.
    EXPECT_TRUE(said.contains("could not be saved") && said.contains(QDir::toNativeSeparators(settings))) << said.toStdString();
}

TEST_F(UpdateTest, ASilentConnectionCheckKeepsThePainterGoingAndStopsOnEsc) {
    QWidget& m = start();
    // A stored day that cannot be read stays as it is, byte for byte.
    const QString stored = QString::fromUtf8("31.02.2026 \u00e9t\u00e9");
    storeSetting("lastUpdate", stored);
    const QByteArray settingsBefore = settingsBytes();
    ASSERT_FALSE(settingsBefore.isEmpty());
    // The connection check is taken by the server and never answered.
    server.stall("/SD/CheckInternet.asp");
    const double before = drinks();
    // First Esc, sent to the grid, then a plain close of the window.
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        QString waiting;
        int paints = 0;
        qint64 closedAfter = -1;
        ModalScript::queue("frmUpdate", [&](QDialog& d) {
            QPointer<QDialog> alive(&d);
            auto& u = static_cast<frmUpdate&>(d);
            // Counts what is painted while the check waits.
            struct Paints : QObject {
                int* count;
                explicit Paints(int* c) : count(c) {}
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Paint) ++*count;
                    return false;
                }
            } counter(&paints);
            u.installEventFilter(&counter);
            QElapsedTimer stopAt;
            QTimer poll;
            // Polls every 10 ms; once the status shows and, for Esc, the check has reached the
            // server, it requests a repaint, and after a paint has arrived it closes once.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // The first check is taken by the server and never answered;
                // the second waits behind it, unanswered too.
                if (!alive || u.StatusBar1()->panelText(1).isEmpty()) return;
                if (esc && server.requestLines().filter("CheckInternet").isEmpty()) return;
                u.update();  // painted only if the event loop runs
                // stopAt being valid means the close was already sent, so it fires only once.
                if (stopAt.isValid() || paints == 0) return;
                waiting = u.StatusBar1()->panelText(1);
                stopAt.start();
                if (esc) {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(u.MSFlexGrid1(), &key);
                } else {
                    u.close();
                }
            });
            poll.start(10);
            // Paints from before activation are not counted.
            paints = 0;
            // The connection check runs here, during activation; closedAfter measures from the
            // close request to its return.
            QApplication::processEvents();  // activation: the check
            if (stopAt.isValid()) closedAfter = stopAt.elapsed();
            // The counter lives on this stack frame, so it is removed if the window still exists.
            if (alive) u.removeEventFilter(&counter);
        });
        MenuItem(m, "mnuUpdateDatabase")->trigger();
        EXPECT_EQ(waiting, "Connecting to the drink database, please wait....");
        EXPECT_GT(paints, 0);
        EXPECT_GE(closedAfter, 0);
        // Far below the check's own 60 s time-out, whatever the machine's speed.
        EXPECT_LT(closedAfter, 30000);
        // No update window remains after either way of closing.
        EXPECT_EQ(Forms::find<frmUpdate>(), nullptr);
        EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    }
    // Stalled checks are released only after both cases; even then, no listing is requested.
    server.release();
    EXPECT_EQ(server.requestLines().filter("GetDrinkUpdates").size(), 0);
    EXPECT_EQ(drinks(), before);
    EXPECT_EQ(lastUpdate(), stored);
    // The settings file is unchanged to the byte, not just the stored day.
    EXPECT_EQ(settingsBytes(), settingsBefore);
}

TEST_F(UpdateTest, ClosingTheWindowWhileTheServerIsSilentStopsTheRun) {
    QWidget& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("8/1/03", "upd1", "1"), Item("9/1/03", "upd2", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}})}));
    const double before = drinks();
    // The first case stalls the listing and closes the window; the second stalls the second
    // download and presses Esc.
    struct Case { const char* stalled; bool esc; QString statusWhileWaiting; } cases[] = {
        {"/SD/GetDrinkUpdates.asp", false, "Checking for updates, please wait...."},
        {"/SD/upd2.xml", true, "Downloading Drink Updates Please Wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stalled);
        server.stall(c.stalled);
        QString waiting;
        // A tick shows the event loop kept running while the run waited on the server.
        int ticks = 0;
        QStringList rows;
        bool closed = false;
        // The event loop keeps running while the run waits: once the stalled
        // request is in, the window is closed.
        QTimer ticker;
        std::function<void()> closeIt;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            // Matches the stalled path followed by a query or the end of the line; std::exchange
            // clears closeIt before calling it, so the window is closed at most once.
            if (closeIt && !server.requestLines().filter(QRegularExpression("^GET " + QRegularExpression::escape(c.stalled) + "(\\?|$)")).isEmpty())
                std::exchange(closeIt, nullptr)();
        });
        ModalScript::queue("frmUpdate", [&](QDialog& d) {
            QPointer<QDialog> alive(&d);
            auto& u = static_cast<frmUpdate&>(d);
            u.UpdateTimer.stop();
            QApplication::processEvents();
            // Set only once the window has activated, so the ticker cannot close it earlier.
            closeIt = [&] {
                waiting = u.StatusBar1()->panelText(1);
                if (c.esc) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&u, &esc);
                } else {
                    u.close();
                }
            };
            ticker.start(20);
            u.UpdateTimer_Timer();
            QTableWidget* grid = u.MSFlexGrid1();
            // Rows are read only while the window still exists; either none were added or both
            // updates are marked not imported.
            for (int r = 0; alive && r < grid->rowCount(); ++r) rows << grid->item(r, 0)->text();
            QApplication::processEvents();
            closed = !alive || !d.isVisible();
        });
        MenuItem(m, "mnuUpdateDatabase")->trigger();
        // Lets the stalled request finish after the run, so it cannot hang the next case.
        server.release();
        EXPECT_EQ(waiting, c.statusWhileWaiting);
        EXPECT_GT(ticks, 0);
        EXPECT_TRUE(closed);
        // Closing the window must not import part of the updates or store a day.
        EXPECT_TRUE(rows.isEmpty() || rows == QStringList({"Not imported", "Not imported"})) << rows.join(",").toStdString();
        EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
        EXPECT_EQ(drinks(), before);
        EXPECT_EQ(lastUpdate(), "7/15/03");
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    }
}
