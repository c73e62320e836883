// Starts the program: the splash window is the start-up object.
#include "AppInfo.h"
#include "RegisterWindows.h"
#include "frmSplash.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    QApplication::setOrganizationName(AppInfo::companyName());
    RegisterAllWindows();
    frmSplash::Start();
    return app.exec();
}
