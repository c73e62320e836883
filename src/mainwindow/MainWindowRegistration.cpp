#include "MainWindowRegistration.h"

#include "Forms.h"
#include "Modal.h"
#include "frmFind.h"
#include "frmMain.h"
#include "frmModifySlideshow.h"
#include "ui_frmMain.h"

void RegisterMainWindows() {
    // Modeless: a second choice brings the open window forward.
    frmMain::RegisterOpener(&Ui::frmMain::mnuFind, [](frmMain&) {
        frmFind& find = Forms::get<frmFind>();
        find.show();
        find.raise();
        find.activateWindow();
    });
    frmMain::RegisterOpener(&Ui::frmMain::mnuAddCustom,
                            [](frmMain&) { ShowModal(Forms::get<frmModifySlideshow>()); });
}
