// Starts the program: the splash window is the start-up object.
#include "AppInfo.h"

#include <QApplication>
#include <QMainWindow>

#ifdef POURWISE_HAVE_MAINWINDOW
#include "frmSplash.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    QApplication::setOrganizationName(AppInfo::companyName());
#ifdef POURWISE_HAVE_MAINWINDOW
    frmSplash::Start();
    return app.exec();
#else
    QMainWindow w;
    w.setWindowTitle(AppInfo::productName());
    w.show();
    return app.exec();
#endif
}
