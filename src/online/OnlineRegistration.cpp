#include "OnlineRegistration.h"

#include "Forms.h"
#include "Modal.h"
#include "frmMain.h"
#include "frmSubmit.h"
#include "frmUpdate.h"
#include "ui_frmMain.h"

void RegisterOnlineWindows() {
    frmMain::RegisterOpener(&Ui::frmMain::mnuUpdateDatabase, [](frmMain&) { ShowModal(Forms::get<frmUpdate>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuSubmitDrink, [](frmMain&) { ShowModal(Forms::get<frmSubmit>()); });
}
