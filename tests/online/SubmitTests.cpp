#include "CurrentDrink.h"
#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "OnlineFixture.h"
#include "DrinkImport.h"
#include "frmSubmit.h"

#include <QCheckBox>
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
class SubmitTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
        CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
    }
    void TearDown() override {
        QApplication::processEvents();
        PourwiseTest::TearDown();
    }
    static QString neverAsk() { return GetRegistryValue(SettingsKey(), "neverAsk").toString(); }
    static bool submitted(qint32 id) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Submitted FROM Drinks WHERE ID=?", {id});
        return CBool(rs->field(0));
    }
    // Opens the dialog for a drink; `answer` works it once it is active.
    static void offer(qint32 drink, std::function<void(frmSubmit&)> answer) {
        CurrentDrinkID = drink;
        ModalScript::queue("frmSubmit", [answer](QDialog& d) {
            QApplication::processEvents();  // activation
            answer(static_cast<frmSubmit&>(d));
        });
        ShowModal(Forms::get<frmSubmit>());
    }
    static void click(QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }
    static void tick(QDialog& d) { d.findChild<QCheckBox*>("chkNeverAskAgain")->setChecked(true); }
};
}  // namespace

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
            QPointer<frmSubmit> alive(&d);
            open = alive && d.isVisible();
            whenActive = neverAsk();
            if (!open) return;
            EXPECT_FALSE(d.findChild<QCheckBox*>("chkNeverAskAgain")->isChecked()) << c.what;
            if (c.tickIt) tick(d);
            click(d, c.button);
        });
        EXPECT_EQ(open, c.staysOpen) << c.what;
        if (c.stored.trimmed().isEmpty()) {
            EXPECT_EQ(whenActive, "0") << c.what;
        }
        EXPECT_EQ(neverAsk(), c.after) << c.what;
        QApplication::processEvents();
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(SubmitTest, YesSendsTheDocumentInTheRequestByteForByte) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    const qint32 id = qint32(GetNextDrinkID());
    AddDrink(id, "TEST & DRINK", 5, "Shake & strain well\r\nServe <cold>", "", "", "", "", "");
    AddDrinkIngredient(id, qint16(FindIngredientID("Gin")), "1 oz");
    AddDrinkIngredient(id, qint16(FindIngredientID("Celery")), "");
    ExecuteSQL("UPDATE Ingredients SET Substitute = 3 WHERE Ingredient = 'Gin'");
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);

    offer(id, [&](frmSubmit& d) {
        click(d, "OKButton");
        EXPECT_FALSE(d.findChild<QPushButton*>("OKButton")->isVisible());
        // The request goes out from the event loop, while the dialog is open;
        // it says so and marks the drink once the request is written whole.
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Sending File to Tovik Software");
        EXPECT_FALSE(submitted(id));
        EXPECT_TRUE(WaitFor([&] { return d.StatusBar1()->panelText(1) != "Sending File to Tovik Software"; }));
        auto* ok = d.findChild<QPushButton*>("CancelButton");
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isEnabled() && ok->isDefault());
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Transfer Complete.  Thank you for your submission");
        EXPECT_TRUE(submitted(id));
        EXPECT_TRUE(WaitFor([&] { return server.requests().size() == 2; }));
    });

    const QString document =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks><drink><name>TEST &amp; DRINK</name>"
        "<directions>Shake &amp; strain well&#13;&#10;Serve &lt;cold></directions><glassType>5</glassType>"
        "<ingredients><ingredient><amount>1 oz</amount><type>Gin</type><noAlcohol>N</noAlcohol>"
        "<substitute>3</substitute></ingredient><ingredient><amount></amount><type>Celery</type>"
        "<noAlcohol>Y</noAlcohol><substitute></substitute></ingredient></ingredients></drink></drinks>";
    const QString body =
        "xml_doc=<?xml%20version=\"1.0\"%20encoding=\"utf-8\"%20?><drinks><drink><name>TEST%20*amp;%20DRINK</name>"
        "<directions>Shake%20*amp;%20strain%20well*#13;*#10;Serve%20*lt;cold></directions><glassType>5</glassType>"
        "<ingredients><ingredient><amount>1%20oz</amount><type>Gin</type><noAlcohol>N</noAlcohol>"
        "<substitute>3</substitute></ingredient><ingredient><amount></amount><type>Celery</type>"
        "<noAlcohol>Y</noAlcohol><substitute></substitute></ingredient></ingredients></drink></drinks>";
    QString expected = "POST " + server.baseUrl() + "/SD/SubmitDrink.asp? HTTP/1.0\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n"
                       "Content-Length: " + QString::number(body.size()) + "\r\n"
                       "Connection: Keep-Alive\r\n\r\n" + body;
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1], expected);
    EXPECT_EQ(QString(frmSubmit::SubmissionRequest(document)), expected);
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
    struct Case { const char* what; QString host; } cases[] = {
        {"refused: nobody listens there", "127.0.0.2"},
        {"timed out", "127.0.0.3"},
    };
    const qint32 id = DrinkIdOf("KIR");
    for (const Case& c : cases) {
        PointAt(home(), server.baseUrl(), c.host);
        SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
        QString status;
        offer(id, [&](frmSubmit& d) {
            d.SendTimeoutMs = 300;
            tick(d);
            click(d, "OKButton");
            WaitFor([&] { return d.findChild<QPushButton*>("CancelButton")->isEnabled(); });
            status = d.StatusBar1()->panelText(1);
            EXPECT_EQ(d.findChild<QPushButton*>("CancelButton")->text(), "OK") << c.what;
        });
        EXPECT_TRUE(status.startsWith("The drink could not be sent")) << c.what << ": " << status.toStdString();
        EXPECT_FALSE(submitted(id)) << c.what;
        EXPECT_EQ(neverAsk(), "1") << c.what;
    }
    for (int c : queued) ::close(c);
    ::close(stalled);
}

TEST_F(SubmitTest, ADialogUnloadedUnderItsOwnMessageBox) {
    // A screen reader can press No while the real "unable to connect" box is open.
    PointAt(home(), "http://127.0.0.1:1");
    MsgBoxScript::uninstall();
    QPointer<frmSubmit> dialog;
    bool boxSeen = false;
    offer(DrinkIdOf("KIR"), [&](frmSubmit& d) {
        dialog = &d;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            boxSeen = box != nullptr;
            if (dialog) click(*dialog, "CancelButton");
            QApplication::processEvents();  // the dialog goes
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (box) box->buttons().value(0)->click();
        });
        click(d, "OKButton");
    });
    MsgBoxScript::install();
    // Deleted once its handler's wait on the box has ended.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(SubmitTest, ADrinkWithoutLinesIsMarkedButNotSent) {
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    const qint32 id = qint32(GetNextDrinkID());
    AddDrink(id, "NOTHING IN IT", 5, "", "", "", "", "", "");
    offer(id, [&](frmSubmit& d) {
        click(d, "OKButton");
        WaitFor([] { return false; });  // time for a connection that must not come
        EXPECT_EQ(d.StatusBar1()->panelText(1), "Transfer Complete.  Thank you for your submission");
    });
    EXPECT_EQ(server.requestLines(), QStringList({"GET /SD/CheckInternet.asp"}));
    EXPECT_TRUE(submitted(id));
}

TEST_F(SubmitTest, UnreachableServerAndVanishedDrinkStoreNothing) {
    const qint32 id = DrinkIdOf("KIR");
    PointAt(home(), "http://127.0.0.1:1");
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
    offer(id, [&](frmSubmit& d) {
        tick(d);
        click(d, "OKButton");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Pourwise unable to connect with the drink database");
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.startsWith("This may have occured for a couple of reasons: \r\n"));
    EXPECT_EQ(neverAsk(), "0");
    EXPECT_FALSE(submitted(id));

    // The drink is deleted while the offer is open: reported, not marked, the dialog can be closed.
    FakeExchange server;
    PointAt(home(), server.baseUrl());
    offer(id, [&](frmSubmit& d) {
        ExecuteSQL("DELETE FROM DrinkInfo WHERE DrinkID=?", {id});
        ExecuteSQL("DELETE FROM Drinks WHERE ID=?", {id});
        click(d, "OKButton");
        EXPECT_TRUE(d.findChild<QPushButton*>("CancelButton")->isEnabled());
        click(d, "CancelButton");
    });
    EXPECT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SubmitTest, OpeningClosesTheAddDrinkDialog) {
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
        {QString::fromUtf8("\u05d0"), "?", "?"},  // outside the code page: its replacement byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmSubmit::XMLEncodeEx(c.text, "&"), c.xml) << c.text.toStdString();
        EXPECT_EQ(frmSubmit::HTMLEncodeEx(c.text, "&"), c.html) << c.text.toStdString();
    }
    EXPECT_EQ(frmSubmit::XMLEncodeEx("a&b", "*"), "a*amp;b");
}

TEST_F(MainWindowTest, SubmitDrinkOpensTheOfferForTheSelectedDrink) {
    frmMain& m = start();
    select(m, "MANHATTAN");
    double offered = 0;
    ModalScript::queue("frmSubmit", [&](QDialog& d) { offered = static_cast<frmSubmit&>(d).SubmissionDrinkID; });
    MenuItem(m, "mnuSubmitDrink")->trigger();
    EXPECT_EQ(offered, DrinkIdOf("MANHATTAN"));
}

#include "SubmitTests.moc"
