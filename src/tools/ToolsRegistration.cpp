#include "ToolsRegistration.h"

#include "Forms.h"
#include "Modal.h"
#include "ReferenceList.h"
#include "frmBAL.h"
#include "frmConversionCalc.h"
#include "frmMain.h"
#include "frmMeasurement.h"
#include "ui_frmMain.h"

void RegisterToolsWindows() {
    frmMain::RegisterOpener(&Ui::frmMain::mnuBAL, [](frmMain&) { ShowModal(Forms::get<frmBAL>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuConversion, [](frmMain&) { ShowModal(Forms::get<frmConversionCalc>()); });
    // Modeless, so the main window stays usable; a second choice brings it forward.
    frmMain::RegisterOpener(&Ui::frmMain::mnuMeasurement, [](frmMain&) {
        frmMeasurement& chart = Forms::get<frmMeasurement>();
        chart.show();
        chart.raise();
        chart.activateWindow();
    });
    frmMain::RegisterOpener(&Ui::frmMain::mnusubs, [](frmMain&) { ShowModal(Forms::get<frmSubs>()); });
    frmMain::RegisterOpener(&Ui::frmMain::mnuTips, [](frmMain&) { ShowModal(Forms::get<frmTips>()); });
}
