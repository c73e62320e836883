#include "AppearanceFixture.h"
#include "Modal.h"
#include "SchemeContrast.h"
#include "frmAbout.h"
#include "frmColor.h"

// Under a dark scheme the colour window's eight buttons and the about box's
// read on their faces.
TEST_F(MainWindowTest, DarkSchemeCaptionsReadInTheColourWindowAndAboutBox) {
    start();
    ColorScheme = DarkScheme;
    EXPECT_EQ(ExpectCaptionsReadable(Forms::get<frmColor>()), 8);
    EXPECT_GE(ExpectCaptionsReadable(Forms::get<frmAbout>()), 2);
}

// On a dark desktop "Reset To Default" gives colours that read: titles on the
// background, text in the lists and on the background; OK recolours the
// main window with them.
TEST_F(MainWindowTest, ResetToDefaultOnADarkDesktopReads) {
    WithDarkSystemPalette dark;
    QWidget& m = start();
    ColorScheme = DarkScheme;
    ModalScript::queue("frmColor", [](QDialog& d) {
        Click(d, "CommandResetToDefault");
        Click(d, "cmdOK");
    });
    MenuItem(m, "mnuColor")->trigger();
    QApplication::processEvents();
    EXPECT_GE(ContrastRatio(ColorScheme.TitleColor, ColorScheme.BackgroundColor), ReadableContrast);
    EXPECT_GE(ContrastRatio(ColorScheme.TextColor, ColorScheme.TextListBoxColor), ReadableContrast);
    EXPECT_GE(ContrastRatio(ColorScheme.TextColor, ColorScheme.BackgroundColor), ReadableContrast);
    EXPECT_EQ(ForeOf(Control(m, "Label1")), ColorScheme.TitleColor);
    EXPECT_EQ(GetRegistryValue(SettingsKey(), "Title").toString(), QString::number(ColorScheme.TitleColor));
}
