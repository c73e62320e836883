#include "AppearanceRegistration.h"

#include "Forms.h"
#include "Modal.h"
#include "frmAbout.h"
#include "frmColor.h"
#include "frmMain.h"
#include "ui_frmMain.h"

void RegisterAppearanceWindows() {
    frmMain::RegisterOpener(&Ui::frmMain::mnuColor, [](frmMain&) { ShowModal(Forms::get<frmColor>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuAbout, [](frmMain&) { ShowModal(Forms::get<frmAbout>()); });
}
