#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

// The about box (modal): the application title with its version, and a
// button that starts the system-information program.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();
    ~frmAbout() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Starts the system-information program configured on this machine, or
    // says that there is none.
    void StartSysInfo();
    // Reads one value of the machine-wide settings as text; false (and an
    // empty text) when the key or the value is missing or too long.
    bool GetKeyValue(qint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

private:
    std::unique_ptr<Ui::frmAbout> ui;
    FormRegistration registration_{this};
};

// "<title> Version <major>.<minor>.<revision>"
QString VersionLine(const QString& title, int major, int minor, int revision);
