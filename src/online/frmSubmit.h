#pragma once
#include "Forms.h"
#include "Socket.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSubmit;
}
class PanelStatusBar;

// The submission dialog (modal): offers to send the main window's submission
// drink (MainWindow::submissionDrink) to the exchange server as a drink
// document, in a POST it writes itself onto a TCP connection.
class frmSubmit : public QDialog {
    Q_OBJECT
public:
    frmSubmit();
    ~frmSubmit() override;

    qint32 SubmissionDrinkID = 0;
    QString SubmissionText;
    Socket Winsock1;
    // How long connecting, writing the request and awaiting the answer may take.
    int SendTimeoutMs = 60000;

    void Form_Load();
    void Form_Activate();
    void OKButton_Click();
    void CancelButton_Click();
    void Winsock1_Connect();
    // The request has been written whole and the exchange has answered with
    // the status line given: a success marks the drink submitted.
    void SubmissionAnswered(const QByteArray& statusLine);
    // The exchange took the drink (or there was nothing to send): thanks,
    // and the drink is marked submitted.
    void SubmissionDone();
    // Refused, reset, closed, timed out or answered with a failure: said in a
    // box, and the drink stays as it was.
    void SubmissionFailed(const QString& reason);
    void SavePreferences();
    QString BuildDrinkXml();
    void SendDrinkXml(const QString& document);
    void MarkDrinkSubmitted();
    static QString HTMLEncodeEx(const QString& Text, const QString& vstrAmpChar);
    static QString XMLEncodeEx(const QString& Text, const QString& vstrAmpChar);
    // The bytes of the POST for a document.
    static QByteArray SubmissionRequest(const QString& document);

    PanelStatusBar* StatusBar1() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void endSubmission();

    std::unique_ptr<Ui::frmSubmit> ui;
    FormRegistration registration_{this};
    bool activated_ = false;
};
