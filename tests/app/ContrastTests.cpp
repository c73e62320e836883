#include "Form1.h"
#include "MainWindowFixture.h"
#include "ReferenceList.h"
#include "SchemeContrast.h"
#include "frmAbout.h"
#include "frmAddDrink.h"
#include "frmBAL.h"
#include "frmColor.h"
#include "frmConversionCalc.h"
#include "frmCurrentStock.h"
#include "frmFind.h"
#include "frmMeasurement.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"
#include "frmModifySlideshow.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"
#include "frmSubmit.h"
#include "frmUpdate.h"

#include <QTimer>
#include <functional>
#include <optional>

namespace {
// The dark scheme a user makes in the colour window: near-black window and
// lists, light text, yellow titles, dark grey buttons.
const ColorSchemeValues CharcoalScheme{.BackgroundColor = 0x202020,
                                       .TitleColor = 0x5FD7FF,
                                       .TextColor = 0xF0F0F0,
                                       .TextListBoxColor = 0x101010,
                                       .ButtonColor = 0x383838};

struct Colouring {
    const char* name;
    std::optional<DarkDesktop> desktop;      // none: the standard palette
    std::optional<ColorSchemeValues> scheme;  // none: the one the first run stores
};

const Colouring Colourings[] = {
    {"CharcoalScheme", std::nullopt, CharcoalScheme},
    {"DarkScheme", std::nullopt, DarkScheme},
    {"KdeDarkFirstRun", DarkDesktop::Kde, std::nullopt},
    {"KdeDarkCharcoalScheme", DarkDesktop::Kde, CharcoalScheme},
    {"KdeDarkStandardScheme", DarkDesktop::Kde, ColorSchemeValues{}},
    {"GtkDarkFirstRun", DarkDesktop::Gtk, std::nullopt},
    {"GtkDarkCharcoalScheme", DarkDesktop::Gtk, CharcoalScheme},
    {"GenericDarkFirstRun", DarkDesktop::Generic, std::nullopt},
    {"StandardFirstRun", std::nullopt, std::nullopt},
};

template <class T>
std::function<QWidget&()> form() {
    return []() -> QWidget& { return Forms::get<T>(); };
}

// Every window with a command button, option button or check box.
const std::pair<const char*, std::function<QWidget&()>> Windows[] = {
    {"frmFind", form<frmFind>()},
    {"frmModifySlideshow", form<frmModifySlideshow>()},
    {"frmAddDrink", form<frmAddDrink>()},
    {"frmModifyDrink", form<frmModifyDrink>()},
    {"frmModifyIngredients", form<frmModifyIngredients>()},
    {"frmCurrentStock", form<frmCurrentStock>()},
    {"frmShoppingList", form<frmShoppingList>()},
    {"frmPrintList", form<frmPrintList>()},
    {"frmUpdate", form<frmUpdate>()},
    {"frmSubmit", form<frmSubmit>()},
    {"frmBAL", form<frmBAL>()},
    {"frmConversionCalc", form<frmConversionCalc>()},
    {"frmMeasurement", form<frmMeasurement>()},
    {"frmSubs", form<frmSubs>()},
    {"frmTips", form<frmTips>()},
    {"frmColor", form<frmColor>()},
    {"frmAbout", form<frmAbout>()},
    {"Form1", form<Form1>()},
};
}  // namespace

class ContrastTest : public MainWindowTest, public ::testing::WithParamInterface<Colouring> {};

// In dark schemes and on dark desktops, as in the standard colours, every
// window's check boxes and option buttons show their box or circle against
// the window, unchecked and checked, and a disabled button's caption shows
// on the face the style draws.
TEST_P(ContrastTest, IndicatorsAndDisabledCaptionsShowInEveryWindow) {
    std::optional<WithDarkSystemPalette> dark;
    if (GetParam().desktop) dark.emplace(*GetParam().desktop);
    QWidget& m = start();
    select(m, entries(m).value(0));
    if (GetParam().scheme) ColorScheme = *GetParam().scheme;
    int indicators = 0;
    int controls = 0;
    for (const auto& [name, open] : Windows) {
        SCOPED_TRACE(name);
        QWidget& w = open();
        for (QTimer* t : w.findChildren<QTimer*>()) t->stop();
        // Shown without running events, as some take the scheme when shown.
        w.show();
        indicators += int(w.findChildren<QCheckBox*>().size() + w.findChildren<QRadioButton*>().size());
        controls += ExpectControlsShow(w);
        w.hide();
    }
    EXPECT_EQ(indicators, 3);  // "Never Ask Again" and the two sides of index cards
    EXPECT_GE(controls, 30);
}

INSTANTIATE_TEST_SUITE_P(SchemesAndDesktops, ContrastTest, ::testing::ValuesIn(Colourings),
                         [](const ::testing::TestParamInfo<Colouring>& info) { return std::string(info.param.name); });
