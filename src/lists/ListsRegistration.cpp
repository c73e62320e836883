/*
 * Registers, under each menu item's name, what the main window runs for the list and print
 * commands. Print, Edit Stock and Shopping List open their windows modally, while Drink List shows
 * the same print-list window modelessly, raised and made active. The three print-queue commands go
 * straight to their handlers.
 */
#include "ListsRegistration.h"

#include "Forms.h"
#include "MainPrintCommands.h"
#include "MainWindow.h"
#include "Modal.h"
#include "frmCurrentStock.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"

void RegisterListsWindows() {
    RegisterOpener(QStringLiteral("mnuPrint"), [](MainWindow&) { ShowModal(Forms::get<frmPrintList>()); });
    // Modeless, so the main window stays usable beside it.
    RegisterOpener(QStringLiteral("mnuDrinkList"), [](MainWindow&) {
        frmPrintList& list = Forms::get<frmPrintList>();
        // Show, raise and activate also bring an already open list to the front.
        list.show();
        list.raise();
        list.activateWindow();
    });
    RegisterOpener(QStringLiteral("mnuEditStock"), [](MainWindow&) { ShowModal(Forms::get<frmCurrentStock>()); });
    RegisterOpener(QStringLiteral("mnuShoppingList"), [](MainWindow&) { ShowModal(Forms::get<frmShoppingList>()); });
    RegisterOpener(QStringLiteral("mnuAddPrint"), mnuAddPrint_Click);
    RegisterOpener(QStringLiteral("mnuClearQueue"), mnuClearQueue_Click);
    RegisterOpener(QStringLiteral("mnuPrintIndex"), mnuPrintIndex_Click);
}
