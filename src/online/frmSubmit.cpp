/*
 * Offers to send the drink the main window names for submission, then sends it and marks it
 * submitted if the exchange accepts it. Loading, first showing and activation run in that order:
 * the ID is read, then the stored "neverAsk" setting may close the dialog before it asks. OK
 * checks the connection and builds an XML document from the drink's row and recipe lines. A
 * document with an ingredient is kept in SubmissionText, and the socket's Connect writes a
 * hand-built form POST. The socket's answer or failure then finishes the dialog through
 * SubmissionAnswered or SubmissionFailed, and only success or an empty recipe marks the drink.
 */
#include "frmSubmit.h"

#include "AppInfo.h"
#include "CodePage.h"
#include "ConnectionWait.h"
#include "Drinks.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "MainServices.h"
#include "MainWindow.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SchemeColors.h"
#include "Skip.h"
#include "StatusBar.h"
#include "Submission.h"
#include "VisibleText.h"
#include "frmUpdate.h"
#include "ui_frmSubmit.h"

#include <QPointer>
#include <QTimer>

namespace {
QString question() {
    return QStringLiteral(
        "Would you like to submit this drink to be added in future drink database updates?  If, not you always can "
        "submit this drink later by right click on it ans selecting \"Submit Drink\"");
}

// Both escapes map each byte of the text in the Western code page; a text of
// blanks only stays as it is.
template <class Piece>
QString encodeBytes(const QString& Text, Piece piece) {
    if (Trim(Text).isEmpty()) return Text;
    QString out;
    out.reserve(Text.size());
    // Each byte of the code-page text goes to `piece` as an unsigned value, so bytes above 127
    // arrive as 128-255 rather than negative numbers.
    for (char ch : CodePage::fromUnicode(Text)) piece(out, uchar(ch));
    return out;
}
}  // namespace

frmSubmit::frmSubmit() : ui(std::make_unique<Ui::frmSubmit>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.flags = FixedDialog, .size = {7200 / 15, 1950 / 15}}, MainWindowWidget);
    ui->Label2->setText(question());
    ui->StatusBar1->setPanels({460});
    UnloadOnClose(this);

    connect(ui->OKButton, &QPushButton::clicked, this, Guard([this] { OKButton_Click(); }));
    connect(ui->CancelButton, &QPushButton::clicked, this, Guard([this] { CancelButton_Click(); }));
    connect(&Winsock1, &Socket::Connect, this, Guard([this] { Winsock1_Connect(); }));
    // Socket signals reach the submission outcome through the same guard as the buttons, so an
    // exception thrown while answering is reported, not lost.
    connect(&Winsock1, &Socket::Answered, this,
            [this](const QByteArray& statusLine) { RunGuarded([&] { SubmissionAnswered(statusLine); }); });
    connect(&Winsock1, &Socket::Failed, this,
            [this](const QString& reason) { RunGuarded([&] { SubmissionFailed(reason); }); });

    // Form_Load runs inside the constructor, so SubmissionDrinkID is set before the dialog is
    // shown.
    RunGuarded([this] { Form_Load(); });
}

frmSubmit::~frmSubmit() = default;

PanelStatusBar* frmSubmit::StatusBar1() const { return ui->StatusBar1; }

void frmSubmit::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{true, {}, {}, {ui->OKButton, ui->CancelButton}});
    const MainWindow* offering = TheMainWindow();
    // Without a main window the ID stays 0.
    SubmissionDrinkID = offering ? offering->submissionDrink() : 0;
    // Add Drink opened this dialog for the drink it has just stored.
    for (QWidget* w : QList<QWidget*>(Forms::loaded()))
        if (qstrcmp(w->metaObject()->className(), "frmAddDrink") == 0) SkipOnFailure([&] { Forms::Unload(w); });
}

void frmSubmit::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // activated_ lets Form_Activate run on the first show only; the zero-delay timer defers it
    // until the show event has finished, so the window is visible before it may close itself.
    if (activated_) return;
    activated_ = true;
    QTimer::singleShot(0, this, Guard([this] { Form_Activate(); }));
}

void frmSubmit::Form_Activate() {
    // A missing or blank setting is written as "0" first; only a trimmed "1" ends the offer at
    // once, through the same path as Cancel.
    if (Trim(GetRegistryValue(SettingsKey(), "neverAsk").toString()).isEmpty())
        SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
    if (Trim(GetRegistryValue(SettingsKey(), "neverAsk").toString()) == QLatin1String("1")) {
        CancelButton_Click();
        return;
    }
    ui->chkNeverAskAgain->setChecked(false);
}

void frmSubmit::OKButton_Click() {
    // Nothing but Esc and the close box while the check waits; either ends
    // the offer as the close box does, storing nothing.
    ui->OKButton->setEnabled(false);
    ui->CancelButton->setEnabled(false);
    ui->StatusBar1->setPanelText(1, "Connecting to the drink database, please wait....");
    // The connection check may run the event loop; the guarded pointer turns null if the dialog
    // was destroyed meanwhile, so nothing of it is touched then.
    QPointer<frmSubmit> self(this);
    const ConnectionCheck check = CheckConnectionFrom(this);
    if (!self) return;
    if (check != ConnectionCheck::Reachable) {
        // The box runs the event loop: the dialog may be gone when it returns.
        if (check == ConnectionCheck::Unreachable) ShowConnectionFailure();
        if (self) Forms::Unload(this);
        return;
    }
    ui->OKButton->setEnabled(true);
    // OK is hidden so the drink cannot be sent twice; Cancel stays disabled until endSubmission
    // turns it into the closing "OK".
    ui->OKButton->setVisible(false);
    ui->CancelButton->setEnabled(false);
    ui->StatusBar1->setPanelText(1, "Exporting drink to text file.");
    QString document;
    try {
        document = BuildDrinkXml();
    } catch (...) {
        // Reported by the guard; the dialog can still be closed.
        ui->CancelButton->setEnabled(true);
        throw;
    }
    ui->StatusBar1->setPanelText(1, "Sending File to " + AppInfo::companyName());
    SavePreferences();
    // The outcome is known only once the exchange has answered.
    if (document.contains(QLatin1String("<ingredient>"))) SendDrinkXml(document);
    else SubmissionDone();
}

void frmSubmit::SubmissionDone() {
    ui->StatusBar1->setPanelText(1, "Transfer Complete.  Thank you for your submission");
    endSubmission();
    MarkDrinkSubmitted();
}

void frmSubmit::SubmissionAnswered(const QByteArray& statusLine) {
    if (IsSuccessStatus(statusLine)) SubmissionDone();
    else SubmissionFailed("The drink database answered \"" + QString::fromLatin1(statusLine) + "\".");
}

void frmSubmit::SubmissionFailed(const QString& reason) {
    // The drink stays unsubmitted, so the menu offers it again.
    ui->StatusBar1->setPanelText(1, "The drink could not be sent.");
    endSubmission();
    // Last: the box runs the event loop, and the dialog may go meanwhile.
    QString why = VisibleText(reason);
    // "Connection refused" becomes "Connection refused." so the box's sentence reads whole.
    if (!why.endsWith('.')) why += '.';
    MsgBox("The drink could not be sent: " + why + "\r\n\r\nIt is not marked as submitted. Please try again later.",
           vbOKOnly, "Drink Submission");
}

void frmSubmit::endSubmission() {
    // From here Cancel, shown as "OK", saves the preference and unloads the dialog.
    ui->CancelButton->setDefault(true);
    ui->CancelButton->setText("OK");
    ui->CancelButton->setEnabled(true);
}

void frmSubmit::CancelButton_Click() {
    SavePreferences();
    Forms::Unload(this);
}

void frmSubmit::SavePreferences() {
    SetRegistryValue(SettingsKey(), "neverAsk", ui->chkNeverAskAgain->isChecked() ? "1" : "0", REG_SZ);
}

// Example: "a<b & ]]>" becomes "a&lt;b &amp; ]]&gt;", and the Western-code-page byte 233 becomes
// "&#233;".
QString frmSubmit::XMLEncodeEx(const QString& Text, const QString& vstrAmpChar) {
    return encodeBytes(Text, [&](QString& out, uchar b) {
        if (b == '&') out += vstrAmpChar + "amp;";
        else if (b == '<') out += vstrAmpChar + "lt;";
        // "]]>" may not stand in XML text; every other ">" stays as it is.
        else if (b == '>' && out.endsWith(QLatin1String("]]"))) out += vstrAmpChar + "gt;";
        // XML 1.0 holds no control character but tab, line feed and carriage
        // return, not even as a reference: the others are left out.
        else if (b < 32 && b != 9 && b != 10 && b != 13) return;
        else if (b < 32 || b > 127) out += vstrAmpChar + "#" + QString::number(b) + ";";
        else out += QChar(b);
    });
}

QString frmSubmit::HTMLEncodeEx(const QString& Text, const QString& vstrAmpChar) {
    return encodeBytes(Text, [&](QString& out, uchar b) {
        // Only space, '&' and bytes outside 32-127 change; '+', '=' and '%' pass as they are.
        if (b == ' ') out += "%20";
        else if (b == '&') out += vstrAmpChar + "amp;";
        else if (b < 32 || b > 127) out += vstrAmpChar + "#" + QString::number(b) + ";";
        else out += QChar(b);
    });
}

QString frmSubmit::BuildDrinkXml() {
    const qlonglong id = qlonglong(SubmissionDrinkID);
    const DrinkReadScope read;
    const std::optional<DrinkRow> drink = ReadDrinkById(id);
    const QList<RecipeLine> lines = ReadRecipeLines(id);
    // The recipe lines are read before the missing drink is noticed; both reads happen inside the
    // read scope.
    if (!drink) throw RuntimeError(Err::NoCurrentRecord);  // the drink has gone
    const QVariant glass = drink->glassType;
    QString xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><drinks><drink>";
    xml += "<name>" + XMLEncodeEx(DecodeText(drink->name), "&") + "</name>";
    xml += "<directions>" + XMLEncodeEx(DecodeText(drink->description), "&") + "</directions>";
    // A null glass type gives an empty element rather than a number.
    xml += "<glassType>" + (glass.isNull() ? QString() : QString::number(CLng(glass))) + "</glassType>";
    xml += "<ingredients>";
    for (const RecipeLine& line : lines) {
        xml += "<ingredient>";
        xml += "<amount>" + XMLEncodeEx(DecodeText(line.amount), "&") + "</amount>";
        CLng(line.ingredientId);  // a line with no ingredient ID cannot be sent
        line.requireIngredient();
        xml += "<type>" + XMLEncodeEx(line.ingredient.toString(), "&") + "</type>";
        const QVariant& nonAlcohol = line.nonAlcohol;
        // A null flag counts as "N".
        xml += "<noAlcohol>" + QString(!nonAlcohol.isNull() && CBool(nonAlcohol) ? "Y" : "N") + "</noAlcohol>";
        const QVariant& group = line.substitute;
        xml += "<substitute>" + (group.isNull() ? QString() : QString::number(CLng(group))) + "</substitute>";
        xml += "</ingredient>";
    }
    xml += "</ingredients></drink></drinks>";
    return xml;
}

void frmSubmit::SendDrinkXml(const QString& document) {
    // The document waits here because the request is written only when the socket reports its
    // connection.
    SubmissionText = document;
    Winsock1.connectTo(ProgramSettings::submitHost(), ProgramSettings::submitPort(), SendTimeoutMs);
}

QByteArray frmSubmit::SubmissionRequest(const QString& document) {
    QString text = document;
    // Every '&', those of the entities included, becomes '*', so "&lt;" travels as "*lt;".
    text.replace('&', '*');
    // HTMLEncodeEx turns every byte above 127 into a reference, so the Latin-1 conversion loses
    // nothing and Content-Length counts the bytes sent.
    const QByteArray body = "xml_doc=" + HTMLEncodeEx(text, "&").toLatin1();
    return "POST " + ProgramSettings::exchangeBaseUrl().toLatin1() + "/SD/SubmitDrink.asp? HTTP/1.0\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n" + "Connection: Keep-Alive\r\n\r\n" + body;
}

// The whole request is written in one call once the connection stands; the answer then arrives
// through the Answered or Failed signal.
void frmSubmit::Winsock1_Connect() { Winsock1.sendData(SubmissionRequest(SubmissionText)); }

// Forwards the dialog's drink ID to the shared routine that records the drink as submitted.
void frmSubmit::MarkDrinkSubmitted() { ::MarkDrinkSubmitted(qint64(SubmissionDrinkID)); }
