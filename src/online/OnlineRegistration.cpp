/*
 * Links two menu command names to openers that show the update and the submit windows modally; the
 * main window passed to an opener is not used.
 */
#include "OnlineRegistration.h"

#include "Forms.h"
#include "MainWindow.h"
#include "Modal.h"
#include "frmSubmit.h"
#include "frmUpdate.h"

void RegisterOnlineWindows() {
    RegisterOpener(QStringLiteral("mnuUpdateDatabase"), [](MainWindow&) { ShowModal(Forms::get<frmUpdate>()); });
    RegisterOpener(QStringLiteral("mnuSubmitDrink"), [](MainWindow&) { ShowModal(Forms::get<frmSubmit>()); });
}
