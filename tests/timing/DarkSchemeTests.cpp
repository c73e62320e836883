#include "Form1.h"
#include "Forms.h"
#include "SchemeContrast.h"
#include "TestFixture.h"

#include <memory>

// Under a dark scheme the timing window's button reads on its face.
TEST_F(PourwiseTest, DarkSchemeTimingWindowCaptionReads) {
    const ColorSchemeValues saved = ColorScheme;
    ColorScheme = DarkScheme;
    auto form = std::make_unique<Form1>();
    EXPECT_EQ(ExpectCaptionsReadable(*form), 1);
    Forms::remove(form.get());
    ColorScheme = saved;
}
