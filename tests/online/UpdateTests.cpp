#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "OnlineFixture.h"
#include "UpdateListing.h"
#include "frmUpdate.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {
QByteArray Item(const QString& date, const QString& file, const QString& count) {
    return ("<update><date>" + date + "</date><file>" + file + "</file><count>" + count + "</count></update>").toUtf8();
}
QByteArray Listing(const QList<QByteArray>& items) { return "<updates>" + items.join() + "</updates>"; }

class UpdateTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        PointAt(home(), server.baseUrl());
        frmUpdate::ShellOpen() = [this](const QString& file) { opened << file; };
    }
    void TearDown() override {
        frmUpdate::ShellOpen() = nullptr;
        MainWindowTest::TearDown();
    }

    struct Seen {
        bool open = false;
        QStringList rows;  // status|date|count|file
        QString status;
        bool okEnabled = false;
    };
    // Opens the window from its menu item, runs the update once it is
    // active, and closes it with OK.
    Seen run(frmMain& m) {
        Seen seen;
        ModalScript::queue("frmUpdate", [&](QDialog& d) {
            QPointer<QDialog> alive(&d);
            QApplication::processEvents();  // activation
            if (!alive || !d.isVisible()) return;
            seen.open = true;
            auto& u = static_cast<frmUpdate&>(d);
            u.UpdateTimer_Timer();
            if (!alive) return;
            QTableWidget* grid = u.MSFlexGrid1();
            EXPECT_TRUE(grid->isColumnHidden(3));  // the file column
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 4; ++c) cells << grid->item(r, c)->text();
                seen.rows << cells.join('|');
            }
            seen.status = u.StatusBar1()->panelText(1);
            seen.okEnabled = u.cmdOK()->isEnabled();
            u.cmdOK()->click();
        });
        MenuItem(m, "mnuUpdateDatabase")->trigger();
        return seen;
    }
    static QString lastUpdate() { return GetRegistryValue(SettingsKey(), "lastUpdate").toString(); }
    static double drinks() {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT COUNT(*) FROM Drinks");
        return CDbl(rs->field(0));
    }
    QStringList leftovers() const { return QDir(home()).entryList({"drinkUpdates.xml", "upd*"}, QDir::Files); }

    FakeExchange server;
    QStringList opened;
};
}  // namespace

TEST_F(UpdateTest, UnreachableServerClosesTheWindowBeforeAnyRequest) {
    frmMain& m = start();
    for (const QByteArray& answer : {QByteArray("1"), QByteArray("0 "), QByteArray("0\r\n"), QByteArray()}) {
        MsgBoxScript::shown().clear();
        const int before = int(server.requests().size());
        if (answer.isEmpty()) PointAt(home(), "http://127.0.0.1:1");  // nobody listens
        server.set("/SD/CheckInternet.asp", answer);
        const Seen seen = run(m);
        EXPECT_FALSE(seen.open) << answer.toStdString();
        EXPECT_EQ(server.requests().size(), answer.isEmpty() ? before : before + 1);
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown()[0].title, "Pourwise unable to connect with the drink database");
    }
    EXPECT_EQ(server.requestLines().filter("GetDrinkUpdates").size(), 0);
    EXPECT_EQ(lastUpdate(), "6/30/03");  // the window's load writes the default
}

TEST_F(UpdateTest, ImportsEveryNewerUpdateAndRecordsTheDay) {
    frmMain& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({
        Item("8/1/03", "upd1", "2"),
        Item("7/15/03", "updSame", "1"),     // the same day: skipped
        Item("1/2/2003", "updOld", "1"),     // older
        Item("9/1/2003", "..", "1"),         // names that leave the program folder
        Item("9/1/2003", "../upd", "1"),
        Item("9/1/2003", "a\\upd", "1"),
        Item("9/1/2003", "Pourwise.dat", "1"),  // one of the program's own files
        Item("9/1/2003", "", "1"),
        Item("10/1/03", "upd2", "1"),
    }));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}, {"3 oz", "cranberry juice", "Y", ""}}),
                                         DrinkXml("Screwdriver", {{"1 oz", "Vodka", "N", ""}})}));
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}})}));
    const double before = drinks();

    const Seen seen = run(m);
    EXPECT_EQ(seen.rows, QStringList({"Drink Update Completed|8/1/03|2|upd1", "Drink Update Completed|10/1/03|1|upd2"}));
    EXPECT_EQ(seen.status, "Drink Database Completed.  Enjoy!");
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(drinks(), before + 2);
    EXPECT_EQ(lastUpdate(), ShortDateText(QDate::currentDate()));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    QStringList lines = server.requestLines();
    EXPECT_EQ(lines, QStringList({"GET /SD/CheckInternet.asp",
                                  "GET /SD/GetDrinkUpdates.asp?hash_code=PW1X7Q&last_update=7/15/03",
                                  "GET /SD/PVversion.txt", "GET /SD/upd1.xml", "GET /SD/upd2.xml"}));
    // OK reloaded the main list.
    EXPECT_TRUE(entries(m).contains("SEA BREEZE"));
    EXPECT_TRUE(entries(m).contains("ZOMBIE"));

    // The next run finds nothing newer.
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item(ShortDateText(QDate::currentDate()), "upd3", "1")}));
    const Seen again = run(m);
    EXPECT_TRUE(again.rows.isEmpty());
    EXPECT_EQ(again.status, "You have the latest update.");
}

TEST_F(UpdateTest, EmptyOrBlankListingsAndNothingNew) {
    frmMain& m = start();
    storeSetting("lastUpdate", "7/15/03");
    struct Case { QByteArray listing; bool message; } cases[] = {
        {"", true}, {"   ", true}, {"<updates/>", false}, {Listing({Item("7/1/03", "upd1", "1")}), false}};
    for (const Case& c : cases) {
        MsgBoxScript::shown().clear();
        server.set("/SD/GetDrinkUpdates.asp", c.listing);
        const Seen seen = run(m);
        EXPECT_TRUE(seen.rows.isEmpty());
        EXPECT_TRUE(seen.okEnabled);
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
    frmMain& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", "<updates/>");
    struct Case { QByteArray version; bool offered; } cases[] = {
        {"Pourwise 1.0", false}, {"Pourwise 1.0\r\n", true}, {"", true}, {"pourwise 1.0", true}, {"Pourwise 1.1", true}};
    for (const Case& c : cases) {
        MsgBoxScript::shown().clear();
        server.set("/SD/PVversion.txt", c.version);
        if (c.offered) MsgBoxScript::queueAnswer(vbNo);
        const Seen seen = run(m);
        EXPECT_EQ(MsgBoxScript::shown().size(), c.offered ? 1 : 0) << c.version.toStdString();
        EXPECT_EQ(seen.status, "You have the latest update.");  // No goes on with the drink update
        if (c.offered) {
            EXPECT_EQ(MsgBoxScript::shown()[0].title, "New version available");
            EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "There is a newer version of Pourwise available would you like to download it?");
        }
    }
    EXPECT_TRUE(opened.isEmpty());

    // Yes opens the download page and shuts the program down.
    server.set("/SD/PVversion.txt", "Pourwise 2.0");
    MsgBoxScript::queueAnswer(vbYes);
    run(m);
    EXPECT_EQ(opened, QStringList({server.baseUrl() + "/download.asp"}));
    QApplication::processEvents();
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(server.requestLines().filter("/SD/upd").size(), 0);
}

TEST_F(UpdateTest, AFailedDownloadOrImportStopsTheRunAndTheNextRunOffersItAgain) {
    frmMain& m = start();
    storeSetting("lastUpdate", "7/15/03");
    server.set("/SD/GetDrinkUpdates.asp", Listing({Item("8/1/03", "upd1", "1"), Item("9/1/03", "upd2", "1")}));
    server.set("/SD/upd1.xml", Document({DrinkXml("Sea Breeze", {{"1 oz", "Vodka", "N", ""}})}));
    const double before = drinks();

    // The second download fails: nothing is imported.
    const Seen failed = run(m);
    EXPECT_EQ(failed.rows.value(1).section('|', 0, 0), "Downloading drink file");
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(failed.okEnabled);
    EXPECT_EQ(drinks(), before);
    EXPECT_EQ(lastUpdate(), "7/15/03");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();

    // The second document is refused: the first stays, the second leaves nothing.
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}}), DrinkXml("Bad", {}, "x")}));
    const Seen refused = run(m);
    EXPECT_EQ(refused.rows.value(0).section('|', 0, 0), "Drink Update Completed");
    EXPECT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(drinks(), before + 1);
    EXPECT_EQ(DrinkIdOf("ZOMBIE"), -1);
    EXPECT_EQ(lastUpdate(), "7/15/03");
    EXPECT_TRUE(leftovers().isEmpty());

    // Mended on the server: the same updates come again; the stored drink is skipped.
    server.set("/SD/upd2.xml", Document({DrinkXml("Zombie", {{"1 oz", "Rum", "N", ""}})}));
    const Seen mended = run(m);
    EXPECT_EQ(mended.rows.size(), 2);
    EXPECT_EQ(drinks(), before + 2);
    EXPECT_EQ(lastUpdate(), ShortDateText(QDate::currentDate()));
}

TEST_F(UpdateTest, ANonDateInTheListingStopsTheRun) {
    frmMain& m = start();
    storeSetting("lastUpdate", "7/15/03");
    for (const QByteArray& listing : {Listing({Item("someday", "upd1", "1")}), Listing({Item("8/1/03", "upd1", "many")}),
                                      QByteArray("<updates><u><date>8/1/03</date>")}) {
        MsgBoxScript::shown().clear();
        server.set("/SD/GetDrinkUpdates.asp", listing);
        const Seen seen = run(m);
        EXPECT_EQ(MsgBoxScript::shown().size(), 1) << listing.toStdString();
        EXPECT_TRUE(seen.okEnabled);
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(lastUpdate(), "7/15/03");
    }
}
