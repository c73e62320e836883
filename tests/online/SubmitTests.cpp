/*
 * Drives the submission dialog frmSubmit against fake exchanges on loopback. The tests cover the
 * never-ask setting, the exact request sent, the XML built and escaped, and how each network
 * failure or stop leaves the drink's Submitted flag. Each test opens the dialog through offer,
 * which queues a ModalScript that runs inside the dialog's modal loop. Checks and clicks therefore
 * happen while the dialog is up, and the test goes on only once it closes. PointAt aims the
 * program at a server before the offer. Results are read back from the database, the settings key
 * and MsgBoxScript's record of boxes.
 */
#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "OnlineFixture.h"
#include "SubmissionServer.h"
#include "DrinkDocument.h"
#include "DrinkImport.h"
#include "frmSubmit.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QPointer>
#include <QPushButton>

// Stands in for the Add Drink dialog, which hands its new drink over.
class frmAddDrink : public QDialog {
    Q_OBJECT
    FormRegistration registration_{this};
};

namespace {
// Runs `act` once a window of type W is shown, from the next turn of the
// event loop (inside the window's own loop when it is modal).
template <class W>
class WhenShown : public QObject {
public:
    // The filter is installed on the application, so it sees events for every object; it must
    // outlive the window it waits for, since the destructor removes it.
    explicit WhenShown(std::function<void(W&)> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
    ~WhenShown() override { qApp->removeEventFilter(this); }

protected:
    // The first Show of a W takes act_ and clears it, so the action runs at most once even if
    // windows are shown again. The zero-delay timer defers it to the next loop turn, and the
    // QPointer skips it if the window is gone by then. Returning false lets the event go on as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<W*>(watched);
        if (w && event->type() == QEvent::Show && act_) {
            QPointer<W> shown(w);
            QTimer::singleShot(0, this, [shown, act = std::exchange(act_, nullptr)] {
                if (shown) act(*shown);
            });
        }
        return false;
    }

private:
    std::function<void(W&)> act_;
};

class SubmitTest : public PourwiseTest {
protected:
    // The settings key is created before each test so that neverAsk can be read and written.
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
        CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    }
    void TearDown() override {
        // Events left pending by the last dialog run before the base fixture tears its state down.
        QApplication::processEvents();
        PourwiseTest::TearDown();
    }
    static QString neverAsk() { return GetRegistryValue(SettingsKey(), "neverAsk").toString(); }
    static bool submitted(qint32 id) {
        // Reads the first row, so the drink must exist.
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Submitted FROM Drinks WHERE ID=?", {id});
        return CBool(rs->field(0));
    }
    // Opens the dialog for a drink; `answer` works it once it is active.
    static void offer(qint32 drink, std::function<void(frmSubmit&)> answer) {
        // The script is queued before ShowModal so it is waiting when the modal loop starts. The
        // extra processEvents lets activation finish before answer touches the dialog.
        ModalScript::queue("frmSubmit", [answer](QDialog& d) {
            QApplication::processEvents();  // activation
            answer(static_cast<frmSubmit&>(d));
        });
        frmSubmit& d = Forms::get<frmSubmit>();
        d.SubmissionDrinkID = drink;  // no main window offers one here
        ShowModal(d);
    }
    // Widgets are found by object name, so these helpers depend on the dialog's names.
    static void click(QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }
    static void tick(QDialog& d) { d.findChild<QCheckBox*>("chkNeverAskAgain")->setChecked(true); }
};
}  // namespace

// Each case stores a neverAsk value, opens the offer, and records whether the dialog is still
// visible when active and what the setting holds then. With a stored "1" the dialog closes before
// the script acts. A ticked box stores "1" whichever button is pressed.
TEST_F(SubmitTest, NeverAskStates) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    const qint32 drink = DrinkIdOf("GIN AND TONIC");
    struct Case {
        const char* what;
        QString stored;
        bool tickIt;
        const char* button;
        bool staysOpen;
        QString after;
    } cases[] = {
        {"missing: 0 is written, the offer shows", "", false, "CancelButton", true, "0"},
        {"blank counts as missing", "  ", false, "CancelButton", true, "0"},
        {"1: closes at once, storing the unticked box", "1", false, nullptr, false, "0"},
        {"ticked and No", "0", true, "CancelButton", true, "1"},
        {"ticked and Yes", "0", true, "OKButton", true, "1"},
    };
    for (const Case& c : cases) {
        SetRegistryValue(SettingsKey(), "neverAsk", c.stored, REG_SZ);
        bool open = false;
        QString whenActive;
        offer(drink, [&](frmSubmit& d) {
            // The dialog may already be closed when the script runs, so it is reached only through
            // a QPointer.
            QPointer<frmSubmit> alive(&d);
            open = alive && d.isVisible();
            whenActive = neverAsk();
            if (!open) return;
            EXPECT_FALSE(d.findChild<QCheckBox*>("chkNeverAskAgain")->isChecked()) << c.what;
            if (c.tickIt) tick(d);
            click(d, c.button);
        });
        EXPECT_EQ(open, c.staysOpen) << c.what;
        // Only a missing or blank value is expected to be replaced by "0" during activation.
        if (c.stored.trimmed().isEmpty()) {
            EXPECT_EQ(whenActive, "0") << c.what;
        }
        EXPECT_EQ(neverAsk(), c.after) << c.what;
        // Lets the closed dialog's pending events run before the next case opens another.
        QApplication::processEvents();
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(SubmitTest, YesSendsTheDocumentInTheRequestByteForByte) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    // The request line carries the full URL, so the page key is the base address plus the path;
    // FakeExchange cuts the trailing "?" off before looking it up.
    server.set(server.baseUrl() + "/SD/SubmitDrink.asp", "");  // the exchange takes it
    const qint32 id = qint32(GetNextDrinkID());
    // The name and directions carry '&', '<', '>' and CR LF to exercise escaping; Celery gets an
    // empty amount.
    AddDrink(id, "TEST & DRINK", 5, "Shake & strain well\r\nServe <cold>", "", "", "", "", "");
    AddDrinkIngredient(id, qint16(FindIngredientID("Gin")), "1 oz");
    AddDrinkIngredient(id, qint16(FindIngredientID("Celery")), "");
    // Gin's substitute becomes 3, so one line carries a substitute and the other an empty one.
    ExecuteSQL("UPDATE Ingredients SET Substitute = 3 WHERE Ingredient = 'Gin'");
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);

    offer(id, [&](frmSubmit& d) {
        click(d, "OKButton");
        // OK hides at once, and the request goes out later from the event loop, so the sending
        // status and the unmarked drink are seen first.
        EXPECT_FALSE(d.findChild<QPushButton*>("OKButton")->isVisible());
        // The request goes out from the event loop, while the dialog is open;
        // it says so and marks the drink once the exchange has taken it.
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Sending File to Tovik Software");
        EXPECT_FALSE(submitted(id));
        EXPECT_TRUE(WaitFor([&] { return d.StatusBar1()->panelText(1) != "Sending File to Tovik Software"; }));
        // Once sending ends, the Cancel button becomes the enabled default button and reads OK.
        auto* ok = d.findChild<QPushButton*>("CancelButton");
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isEnabled() && ok->isDefault());
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Transfer Complete.  Thank you for your submission");
        EXPECT_TRUE(submitted(id));
        // Both the check and the POST must be recorded before the dialog closes and the list is
        // checked.
        EXPECT_TRUE(WaitFor([&] { return server.requests().size() == 2; }));
    });

    const QString document =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks><drink><name>TEST &amp; DRINK</name>"
        "<directions>Shake &amp; strain well&#13;&#10;Serve &lt;cold></directions><glassType>5</glassType>"
        "<ingredients><ingredient><amount>1 oz</amount><type>Gin</type><noAlcohol>N</noAlcohol>"
        "<substitute>3</substitute></ingredient><ingredient><amount></amount><type>Celery</type>"
        "<noAlcohol>Y</noAlcohol><substitute></substitute></ingredient></ingredients></drink></drinks>";
    // In the form body, spaces become %20 and the '&' of each entity becomes '*', so no entity
    // splits the form field; '<', '>' and '"' are left as they are.
    const QString body =
        "xml_doc=<?xml%20version=\"1.0\"%20encoding=\"utf-8\"%20?><drinks><drink><name>TEST%20*amp;%20DRINK</name>"
        "<directions>Shake%20*amp;%20strain%20well*#13;*#10;Serve%20*lt;cold></directions><glassType>5</glassType>"
        "<ingredients><ingredient><amount>1%20oz</amount><type>Gin</type><noAlcohol>N</noAlcohol>"
        "<substitute>3</substitute></ingredient><ingredient><amount></amount><type>Celery</type>"
        "<noAlcohol>Y</noAlcohol><substitute></substitute></ingredient></ingredients></drink></drinks>";
    // An HTTP/1.0 request line with the full URL and an empty query. The body is all ASCII, so its
    // character count is also its byte length.
    QString expected = "POST " + server.baseUrl() + "/SD/SubmitDrink.asp? HTTP/1.0\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: " + QString::number(body.size()) + "\r\n"
                       "Connection: Keep-Alive\r\n\r\n" + body;
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1], expected);
    // SubmissionRequest builds the same bytes from the document alone.
    EXPECT_EQ(QString(frmSubmit::SubmissionRequest(document)), expected);
}

TEST_F(SubmitTest, TheDocumentIsXmlThatTheProgramItselfReads) {
    const qint32 id = qint32(GetNextDrinkID());
    // Control characters other than tab, CR and LF are dropped. The built document must parse as
    // XML 1.0 and read back through the import's own reader.
    AddDrink(id, QString("CONTROL") + QChar(1), 5, QString("Shake") + QChar(1) + " well" + QChar(11) + "\r\n\tServe", "", "", "", "",
             "");
    AddDrinkIngredient(id, qint16(FindIngredientID("Gin")), QString("1") + QChar(2) + " oz");
    frmSubmit& d = Forms::get<frmSubmit>();
    d.SubmissionDrinkID = id;
    XmlDocument doc;
    doc.loadXml(d.BuildDrinkXml().toLatin1());  // refused with an error if it were not XML 1.0
    const QList<DocumentDrink> drinks = ReadDocumentDrinks(doc);
    ASSERT_EQ(drinks.size(), 1);
    EXPECT_EQ(drinks[0].name, "CONTROL");
    EXPECT_EQ(drinks[0].directions, "Shake well\r\n\tServe");
    ASSERT_EQ(drinks[0].lines.size(), 1);
    EXPECT_EQ(drinks[0].lines[0].amount, "1 oz");
    Forms::Unload(&d);
}

TEST_F(SubmitTest, ARefusedOrTimedOutConnectionLeavesTheDrinkUnsubmitted) {
    FakeExchange server;
    // A listener on another loopback address that never accepts: its queue
    // is full, so a further connection is never made.
    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(0x7f000003);  // 127.0.0.3
    addr.sin_port = htons(quint16(QUrl(server.baseUrl()).port()));
    ASSERT_EQ(::bind(stalled, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(stalled, 0), 0);
    QList<int> queued;
    for (int i = 0; i < 4; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        queued << c;
    }
    struct Case { const char* what; QString host; bool timesOut; } cases[] = {
        {"refused: nobody listens there", "127.0.0.2", false},
        {"timed out", "127.0.0.3", true},
    };
    const qint32 id = DrinkIdOf("KIR");
    for (const Case& c : cases) {
        PointAt(home(), server.baseUrl(), c.host);
        SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
        QString status;
        offer(id, [&](frmSubmit& d) {
            if (c.timesOut) d.SendTimeoutMs = 300;
            tick(d);
            click(d, "OKButton");
            WaitFor([&] { return d.findChild<QPushButton*>("CancelButton")->isEnabled(); });
            status = d.StatusBar1()->panelText(1);
            EXPECT_EQ(d.findChild<QPushButton*>("CancelButton")->text(), "OK") << c.what;
        });
        EXPECT_TRUE(status.startsWith("The drink could not be sent")) << c.what << ": " << status.toStdString();
        EXPECT_FALSE(submitted(id)) << c.what;
        // The ticked box is stored as "1" even though sending failed.
        EXPECT_EQ(neverAsk(), "1") << c.what;
    }
    for (int c : queued) ::close(c);
    ::close(stalled);
}

TEST_F(SubmitTest, ADialogUnloadedUnderItsOwnMessageBox) {
    // A screen reader can press No while the real "unable to connect" box is open.
    PointAt(home(), "http://127.0.0.1:1");
    // The scripted boxes are taken out so that a real QMessageBox opens for WhenShown to catch.
    // They are put back right after the offer.
    MsgBoxScript::uninstall();
    QPointer<frmSubmit> dialog;
    bool boxSeen = false;
    // Once the box is up, from inside its own loop: No, then the box's OK.
    WhenShown<QMessageBox> whenBox([&](QMessageBox& box) {
        boxSeen = true;
        if (dialog) dialog->CancelButton_Click();  // disabled meanwhile, but invoked all the same
        QApplication::processEvents();  // the dialog goes
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        box.buttons().value(0)->click();
    });
    offer(DrinkIdOf("KIR"), [&](frmSubmit& d) {
        dialog = &d;
        click(d, "OKButton");
    });
    MsgBoxScript::install();
    // Deleted once its handler's wait on the box has ended.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(dialog.isNull());
}

// A drink with no ingredient lines is marked without any POST; only the connection check reaches
// the server.
TEST_F(SubmitTest, ADrinkWithoutLinesIsMarkedButNotSent) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    const qint32 id = qint32(GetNextDrinkID());
    AddDrink(id, "NOTHING IN IT", 5, "", "", "", "", "", "");
    offer(id, [&](frmSubmit& d) {
        click(d, "OKButton");
        // No connection was started, so none can come.
        EXPECT_TRUE(d.Winsock1.isIdle());
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Transfer Complete.  Thank you for your submission");
    });
    EXPECT_EQ(server.requestLines(), QStringList({"GET /SD/CheckInternet.asp"}));
    EXPECT_TRUE(submitted(id));
}

TEST_F(SubmitTest, UnreachableServerAndVanishedDrinkStoreNothing) {
    const qint32 id = DrinkIdOf("KIR");
    // First half: an unreachable check shows one unable-to-connect box and closes the dialog. It
    // stores neither the ticked box nor the mark.
    PointAt(home(), "http://127.0.0.1:1");
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
    offer(id, [&](frmSubmit& d) {
        tick(d);
        click(d, "OKButton");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Pourwise unable to connect with the drink database");
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.startsWith("This may have occurred for a couple of reasons: \r\n"));
    EXPECT_EQ(neverAsk(), "0");
    EXPECT_FALSE(submitted(id));

    // The drink is deleted while the offer is open: reported, not marked, the dialog can be closed.
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    offer(id, [&](frmSubmit& d) {
        // The DrinkInfo rows go before the drink. The OK click then meets the vanished record and
        // expects the scripted error box, after which Cancel stays usable.
        ExecuteSQL("DELETE FROM DrinkInfo WHERE DrinkID=?", {id});
        ExecuteSQL("DELETE FROM Drinks WHERE ID=?", {id});
        MsgBoxScript::expectError("Run-time error '3021'");
        click(d, "OKButton");
        EXPECT_TRUE(d.findChild<QPushButton*>("CancelButton")->isEnabled());
        click(d, "CancelButton");
    });
    // The box from the first half plus the error box; the fake exchange saw only the connection
    // check.
    EXPECT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SubmitTest, OpeningClosesTheAddDrinkDialog) {
    // An open frmAddDrink exists before the offer; none is found once the submit dialog is active.
    auto* add = new frmAddDrink;
    const qint32 id = DrinkIdOf("KIR");
    offer(id, [&](frmSubmit& d) {
        EXPECT_EQ(d.SubmissionDrinkID, id);
        EXPECT_EQ(Forms::find<frmAddDrink>(), nullptr);
        click(d, "CancelButton");
    });
    QApplication::processEvents();
    Q_UNUSED(add);
}

// Each case starts a SubmissionServer, clears the drink's mark and the box record, submits, and
// waits for Cancel to be enabled. A drink counts as taken only after a final 2xx status. Every
// other outcome shows one box quoting the cause and leaves the drink unmarked.
TEST_F(SubmitTest, ADrinkCountsAsSentOnlyWhenTheExchangeTookIt) {
    using B = SubmissionServer::Behaviour;
    const QByteArray markup = "<a href=\"http://phish.invalid/retry\">Click here to try again</a><h1>Your drink was accepted</h1>";
    // "HTTP/1.1 200 " is 13 bytes, so 1011 'k' make the status line exactly 1024 bytes before its
    // line end; one more 'k' goes over.
    const QByteArray longLine = "HTTP/1.1 200 " + QByteArray(1024 - 13, 'k');
    // Only the cases meant to time out wait less than the dialog's minute.
    struct Case { const char* what; B behaviour; int number; QByteArray answer; bool big; bool taken; QString said; int timeoutMs = 0; } cases[] = {
        {"200", B::Answer, 200, {}, false, true, {}},
        {"201, a large drink", B::Answer, 201, {}, true, true, {}},
        {"500", B::Answer, 500, {}, false, false, "\"HTTP/1.0 500 Whatever\""},
        {"302", B::Answer, 302, {}, false, false, "\"HTTP/1.0 302 Whatever\""},
        // Interim replies come before the status that decides.
        {"100, then 500", B::Answer, 0, "HTTP/1.1 100 Continue\r\nX-Wait: 1\r\n\r\nHTTP/1.1 500 Internal Server Error\r\n\r\n",
         false, false, "\"HTTP/1.1 500 Internal Server Error\""},
        {"100 twice, then 200", B::Answer, 0, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\n\nHTTP/1.1 200 OK\r\n\r\n",
         false, true, {}},
        // Markup and controls in the answer are quoted as the characters they are.
        {"500 with markup", B::Answer, 0, "HTTP/1.1 500 " + markup + "\r\n\r\n", false, false,
         "\"HTTP/1.1 500 " + QString::fromLatin1(markup) + "\""},
        {"500 with controls", B::Answer, 0, "HTTP/1.1 500 Bad\x01\x1b[2JThing\r\n\r\n", false, false,
         "\"HTTP/1.1 500 Bad??[2JThing\""},
        // A status line of 1 KiB, ending in CR LF as in LF; one byte more is too long.
        {"1 KiB status line, CR LF", B::Answer, 0, longLine + "\r\n\r\n", false, true, {}},
        {"1 KiB status line, LF", B::Answer, 0, longLine + "\n\n", false, true, {}},
        {"status line over 1 KiB", B::Answer, 0, longLine + "k\r\n\r\n", false, false, "longer than 1024 bytes"},
        {"reset after 20 bytes", B::ResetAfter, 20, {}, false, false, {}},
        {"closed at once", B::CloseAtOnce, 0, {}, false, false, {}},
        {"never read", B::NeverRead, 0, {}, false, false, "No answer came in time", 500},
        {"never read, a large drink", B::NeverRead, 0, {}, true, false, "No answer came in time", 500},
        {"64 KiB of a large drink read, then reset", B::ResetAfter, 64 * 1024, {}, true, false, {}},
    };
    const qint32 small = DrinkIdOf("KIR");
    const qint32 big = qint32(GetNextDrinkID());
    // Each accented letter goes as a six-byte reference: a request of about 380 KB.
    const QString accents(31000, QChar(0xe9));
    AddDrink(big, "LONG STORY", 5, accents, "", "", "", "", "");
    AddDrinkIngredient(big, qint16(FindIngredientID("Gin")), accents);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubmissionServer server(c.behaviour, c.number, c.answer);
        PointAt(home(), server.baseUrl());
        MsgBoxScript::shown().clear();
        const qint32 id = c.big ? big : small;
        // The same two drinks serve every case, so the mark is cleared each round.
        ExecuteSQL("UPDATE Drinks SET Submitted = 0 WHERE ID = ?", {id});
        QString status, document;
        offer(id, [&](frmSubmit& d) {
            if (c.timeoutMs > 0) d.SendTimeoutMs = c.timeoutMs;
            if (c.big) {
                EXPECT_GT(frmSubmit::SubmissionRequest(d.BuildDrinkXml()).size(), 370 * 1000);
            }
            click(d, "OKButton");
            // The text really sent is taken after the click; a taken case then compares the
            // server's bytes with the request built from it.
            document = d.SubmissionText;
            EXPECT_TRUE(WaitFor([&] { return d.findChild<QPushButton*>("CancelButton")->isEnabled(); }));
            status = d.StatusBar1()->panelText(1);
            EXPECT_EQ(d.findChild<QPushButton*>("CancelButton")->text(), "OK");
            click(d, "CancelButton");
        });
        EXPECT_EQ(submitted(id), c.taken);
        if (c.taken) {
            EXPECT_EQ(status, "Transfer Complete.  Thank you for your submission");
            EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
            EXPECT_EQ(server.received(), frmSubmit::SubmissionRequest(document));
        } else {
            EXPECT_EQ(status, "The drink could not be sent.");
            ASSERT_EQ(MsgBoxScript::shown().size(), 1);
            // Said whole, with the cause.
            const QString said = MsgBoxScript::shown()[0].prompt;
            EXPECT_TRUE(said.startsWith("The drink could not be sent: ")) << said.toStdString();
            EXPECT_TRUE(said.endsWith("It is not marked as submitted. Please try again later.")) << said.toStdString();
            EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        }
    }
}

// The check page is stalled, so the dialog is left waiting on it. A 10 ms timer presses Esc on
// Cancel once the server has seen the check. The OK click returns only when that wait ends, so the
// elapsed time then is how long Esc took to stop it.
TEST_F(SubmitTest, ASilentConnectionCheckIsStoppedByEsc) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    server.stall("/SD/CheckInternet.asp");
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
    const qint32 id = DrinkIdOf("KIR");
    QString waiting;
    qint64 closedAfter = -1;
    bool closed = false;
    offer(id, [&](frmSubmit& d) {
        QPointer<frmSubmit> alive(&d);
        tick(d);
        QElapsedTimer escAt;
        // Esc once the check is under way and the dialog says so.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Acts once: after the first request is recorded and before any Esc was sent.
            if (!alive || server.requestLines().isEmpty() || escAt.isValid()) return;
            waiting = d.StatusBar1()->panelText(1);
            escAt.start();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.findChild<QPushButton*>("CancelButton"), &esc);
        });
        poll.start(10);
        click(d, "OKButton");
        closedAfter = escAt.isValid() ? escAt.elapsed() : -1;
        closed = !alive || !d.isVisible();
    });
    // Frees the stalled answer now, before the fake exchange is destroyed.
    server.release();
    EXPECT_EQ(waiting, "Connecting to the drink database, please wait....");
    EXPECT_TRUE(closed);
    EXPECT_GE(closedAfter, 0);
    // Far below the check's own 60 s time-out, whatever the machine's speed.
    EXPECT_LT(closedAfter, 30000);
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    EXPECT_FALSE(submitted(id));
    EXPECT_EQ(neverAsk(), "0");  // stopped as the close box stops: nothing stored
    EXPECT_EQ(server.requestLines(), QStringList({"GET /SD/CheckInternet.asp"}));
}

// Both encoders take the ampersand to use as a parameter. XML text keeps spaces and escapes '<';
// form text turns spaces into %20 and keeps '<'. Each non-ASCII character becomes a decimal
// reference to its byte in the Western code page, such as 233 for é.
TEST(SubmitEscapes, BytesOfTheWesternCodePage) {
    struct Case { QString text, xml, html; } cases[] = {
        {"", "", ""},
        {"   ", "   ", "   "},
        {"a&b<c>d\"e", "a&amp;b&lt;c>d\"e", "a&amp;b<c>d\"e"},
        // "]]>" is not well-formed in XML text, so its ">" goes escaped.
        {"a]]>b]>c]] >", "a]]&gt;b]>c]] >", "a]]>b]>c]]%20>"},
        {" x y ", " x y ", "%20x%20y%20"},
        {"+=%?", "+=%?", "+=%?"},
        {QString::fromUtf8("é–\r\n\t"), "&#233;&#150;&#13;&#10;&#9;", "&#233;&#150;&#13;&#10;&#9;"},
        // XML 1.0 holds no other control character, not even as a reference.
        {QString("a") + QChar(1) + "b" + QChar(11) + "c" + QChar(31) + QChar(0) + "d]]" + QChar(1) + ">", "abcd]]&gt;",
         "a&#1;b&#11;c&#31;&#0;d]]&#1;>"},
        {QString::fromUtf8("\u05d0"), "?", "?"},  // outside the code page: its replacement byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmSubmit::XMLEncodeEx(c.text, "&"), c.xml) << c.text.toStdString();
        EXPECT_EQ(frmSubmit::HTMLEncodeEx(c.text, "&"), c.html) << c.text.toStdString();
    }
    EXPECT_EQ(frmSubmit::XMLEncodeEx("a&b", "*"), "a*amp;b");
}

// Selecting MANHATTAN and triggering the menu item opens frmSubmit; the queued script records the
// drink ID it was given.
TEST_F(MainWindowTest, SubmitDrinkOpensTheOfferForTheSelectedDrink) {
    QWidget& m = start();
    select(m, "MANHATTAN");
    double offered = 0;
    ModalScript::queue("frmSubmit", [&](QDialog& d) { offered = static_cast<frmSubmit&>(d).SubmissionDrinkID; });
    MenuItem(m, "mnuSubmitDrink")->trigger();
    EXPECT_EQ(offered, DrinkIdOf("MANHATTAN"));
}

#include "SubmitTests.moc"
