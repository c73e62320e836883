// The main of a test program with windows: the application object, the
// windows bound to the main window's menu items, and the scripted message
// boxes, dialogs, modal windows and printer its tests run under.
#include "AppInfo.h"
#include "CommonDialog.h"
#include "Modal.h"
#include "MsgBox.h"
#include "Printer.h"
#include "TestFixture.h"

#include <QApplication>
#include <csignal>
#include <gtest/gtest.h>

void InstallTestScripts() {
    MsgBoxScript::install();
    CommonDialogScript::install();
    ModalScript::install();
    PrinterScript::install();
}

void UninstallTestScripts() {
    ModalScript::uninstall();
    PrinterScript::uninstall();
    CommonDialogScript::uninstall();
    MsgBoxScript::uninstall();
}

QStringList UnmetScripts() {
    QStringList out;
    for (const QString& w : ModalScript::unanswered()) out << "modal window opened without a scripted answer: " + w;
    for (const QString& w : ModalScript::unused()) out << "scripted modal window that never opened: " + w;
    for (const ShownMsgBox& b : MsgBoxScript::unanswered()) out << "message box asked without a scripted answer: " + b.prompt;
    for (const QString& e : MsgBoxScript::unexpectedErrors())
        out << "error reported by a handler's guard, not expected (MsgBoxScript::expectError): " + e;
    for (const QString& u : MsgBoxScript::unused()) out << "scripted message box that never showed: " + u;
    for (const QString& k : CommonDialogScript::unanswered())
        out << k + " dialog shown without a scripted answer (CommonDialogScript::queueCancel() scripts a cancel)";
    for (const QString& u : CommonDialogScript::unused()) out << "scripted common dialog answer that no dialog took: " + u;
    return out;
}

int main(int argc, char** argv) {
    // As the program does: a write past a file-size limit fails instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    QApplication::setOrganizationName(AppInfo::companyName());
    RegisterTestWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
