/*
 * Binds tool menu names to openers. Most openers show the window that Forms::get gives for its
 * type as a modal dialog. The measurement chart is shown, raised and activated instead.
 */
#include "ToolsRegistration.h"

#include "Forms.h"
#include "MainWindow.h"
#include "Modal.h"
#include "ReferenceList.h"
#include "frmBAL.h"
#include "frmConversionCalc.h"
#include "frmMeasurement.h"

void RegisterToolsWindows() {
    RegisterOpener(QStringLiteral("mnuBAL"), [](MainWindow&) { ShowModal(Forms::get<frmBAL>()); });
    RegisterOpener(QStringLiteral("mnuConversion"), [](MainWindow&) { ShowModal(Forms::get<frmConversionCalc>()); });
    // Modeless, so the main window stays usable; a second choice brings it forward.
    RegisterOpener(QStringLiteral("mnuMeasurement"), [](MainWindow&) {
        frmMeasurement& chart = Forms::get<frmMeasurement>();
        chart.show();
        chart.raise();
        chart.activateWindow();
    });
    RegisterOpener(QStringLiteral("mnusubs"), [](MainWindow&) { ShowModal(Forms::get<frmSubs>()); });
    RegisterOpener(QStringLiteral("mnuTips"), [](MainWindow&) { ShowModal(Forms::get<frmTips>()); });
}
