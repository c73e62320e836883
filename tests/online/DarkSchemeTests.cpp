#include "MainWindowFixture.h"
#include "SchemeContrast.h"
#include "frmSubmit.h"
#include "frmUpdate.h"

// Under a dark scheme the submission's buttons and its "Never Ask Again"
// box, and the update window's buttons, read on their faces.
TEST_F(MainWindowTest, DarkSchemeCaptionsReadInTheOnlineWindows) {
    QWidget& m = start();
    select(m, "BOURBON SOUR");
    ColorScheme = DarkScheme;
    frmSubmit& submit = Forms::get<frmSubmit>();
    EXPECT_GE(ExpectCaptionsReadable(submit), 3);
    auto* never = submit.findChild<QCheckBox*>();
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(RoleRgb(never, QPalette::Active, never->backgroundRole()), DarkScheme.BackgroundColor);
    EXPECT_GE(ExpectCaptionsReadable(Forms::get<frmUpdate>()), 1);
}
