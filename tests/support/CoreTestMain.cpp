// The main of a test program without windows: Qt Core's application object
// only, and no scripts, since nothing it tests can show a box or a dialog.
#include "AppInfo.h"
#include "TestFixture.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

void InstallTestScripts() {}
void UninstallTestScripts() {}
QStringList UnmetScripts() { return {}; }

int main(int argc, char** argv) {
    // As the program does: a write past a file-size limit fails instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppInfo::productName());
    QCoreApplication::setOrganizationName(AppInfo::companyName());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
