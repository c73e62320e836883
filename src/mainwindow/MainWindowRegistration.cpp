/*
 * Binds the Find window and the picture-list editor to their main-window menu items through
 * RegisterOpener.
 */
#include "MainWindowRegistration.h"

#include "Forms.h"
#include "MainWindow.h"
#include "Modal.h"
#include "frmFind.h"
#include "frmModifySlideshow.h"

void RegisterMainWindows() {
    // Modeless: a second choice brings the open window forward.
    RegisterOpener(QStringLiteral("mnuFind"), [](MainWindow&) {
        frmFind& find = Forms::get<frmFind>();
        find.show();
        find.raise();
        find.activateWindow();
    });
    // The picture-list editor opens modally; the main window argument goes unused.
    RegisterOpener(QStringLiteral("mnuAddCustom"), [](MainWindow&) { ShowModal(Forms::get<frmModifySlideshow>()); });
}
