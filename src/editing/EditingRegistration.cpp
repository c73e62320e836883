#include "EditingRegistration.h"

#include "Forms.h"
#include "Modal.h"
#include "frmAddDrink.h"
#include "frmMain.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"
#include "ui_frmMain.h"

void RegisterEditingWindows() {
    frmMain::RegisterOpener(&Ui::frmMain::mnuAdd, [](frmMain&) { ShowModal(Forms::get<frmAddDrink>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuModifyDrink, [](frmMain&) {
        frmModifyDrink& dialog = Forms::get<frmModifyDrink>();
        if (dialog.loaded())
            ShowModal(dialog);
        else
            Forms::Unload(&dialog);
    });
    frmMain::RegisterOpener(&Ui::frmMain::mnuEdit_EditIngredients,
                            [](frmMain&) { ShowModal(Forms::get<frmModifyIngredients>()); });
}
