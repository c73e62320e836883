/*
 * Registers three menu openers that show the add-drink, modify-drink and ingredient editors
 * modally. The modify dialog is shown only when loaded() reports true; otherwise it is unloaded
 * without being shown.
 */
#include "EditingRegistration.h"

#include "Forms.h"
#include "MainWindow.h"
#include "Modal.h"
#include "frmAddDrink.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"

void RegisterEditingWindows() {
    RegisterOpener(QStringLiteral("mnuAdd"), [](MainWindow&) { ShowModal(Forms::get<frmAddDrink>()); });
    RegisterOpener(QStringLiteral("mnuModifyDrink"), [](MainWindow&) {
        frmModifyDrink& dialog = Forms::get<frmModifyDrink>();
        if (dialog.loaded())
            ShowModal(dialog);
        else
            Forms::Unload(&dialog);
    });
    RegisterOpener(QStringLiteral("mnuEdit_EditIngredients"),
                   [](MainWindow&) { ShowModal(Forms::get<frmModifyIngredients>()); });
}
