/*
 * Binds the colour and about menu items to openers that show their dialogs modally; neither opener
 * uses the main window it is passed.
 */
#include "AppearanceRegistration.h"

#include "Forms.h"
#include "MainWindow.h"
#include "Modal.h"
#include "frmAbout.h"
#include "frmColor.h"

void RegisterAppearanceWindows() {
    RegisterOpener(QStringLiteral("mnuColor"), [](MainWindow&) { ShowModal(Forms::get<frmColor>()); });
    RegisterOpener(QStringLiteral("mnuAbout"), [](MainWindow&) { ShowModal(Forms::get<frmAbout>()); });
}
