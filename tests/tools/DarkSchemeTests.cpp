#include "MainWindowFixture.h"
#include "ReferenceList.h"
#include "SchemeContrast.h"
#include "frmBAL.h"
#include "frmConversionCalc.h"
#include "frmMeasurement.h"

#include <functional>

// Under a dark scheme every caption of the reference tools reads on its face.
TEST_F(MainWindowTest, DarkSchemeCaptionsReadInTheReferenceTools) {
    start();
    ColorScheme = DarkScheme;
    const std::pair<const char*, std::function<QWidget&()>> windows[] = {
        {"frmBAL", []() -> QWidget& { return Forms::get<frmBAL>(); }},
        {"frmConversionCalc", []() -> QWidget& { return Forms::get<frmConversionCalc>(); }},
        {"frmMeasurement", []() -> QWidget& { return Forms::get<frmMeasurement>(); }},
        {"frmSubs", []() -> QWidget& { return Forms::get<frmSubs>(); }},
        {"frmTips", []() -> QWidget& { return Forms::get<frmTips>(); }},
    };
    int captions = 0;
    for (const auto& [name, load] : windows) {
        SCOPED_TRACE(name);
        QWidget& w = load();
        w.show();  // some take the scheme when first shown
        captions += ExpectCaptionsReadable(w);
    }
    EXPECT_GE(captions, 2);
}
