#include "ListsRegistration.h"

#include "Forms.h"
#include "MainPrintCommands.h"
#include "Modal.h"
#include "frmCurrentStock.h"
#include "frmMain.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"
#include "ui_frmMain.h"

void RegisterListsWindows() {
    frmMain::RegisterOpener(&Ui::frmMain::mnuPrint, [](frmMain&) { ShowModal(Forms::get<frmPrintList>()); });
    // Modeless, so the main window stays usable beside it.
    frmMain::RegisterOpener(&Ui::frmMain::mnuDrinkList, [](frmMain&) {
        frmPrintList& list = Forms::get<frmPrintList>();
        list.show();
        list.raise();
        list.activateWindow();
    });
    frmMain::RegisterOpener(&Ui::frmMain::mnuEditStock, [](frmMain&) { ShowModal(Forms::get<frmCurrentStock>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuShoppingList,
                            [](frmMain&) { ShowModal(Forms::get<frmShoppingList>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuAddPrint, mnuAddPrint_Click);
    frmMain::RegisterOpener(&Ui::frmMain::mnuClearQueue, mnuClearQueue_Click);
    frmMain::RegisterOpener(&Ui::frmMain::mnuPrintIndex, mnuPrintIndex_Click);
}
