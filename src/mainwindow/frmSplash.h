#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSplash;
}
class QProgressBar;

// The start-up window: first-run settings, the colour scheme, and the
// progress of the first drink-list load.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

    // Starts the program: loads and shows the splash window, which shows
    // the main window.
    static void Start();

    void Form_Load();
    void Form_Activate();
    void UnloadSplashScreen();
    QProgressBar* ProgressBar1() const;

private:
    std::unique_ptr<Ui::frmSplash> ui;
    FormRegistration registration_{this};
};

// The help file: program folder + application title + ".html".
QString HelpFile();
