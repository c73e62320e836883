// Starts the program: the splash window is the start-up object.
#include "AppInfo.h"
#include "RegisterWindows.h"
#include "frmSplash.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write past it fail with "File too
    // large", which the writers report, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    QApplication::setOrganizationName(AppInfo::companyName());
    RegisterAllWindows();
    frmSplash::Start();
    return app.exec();
}
