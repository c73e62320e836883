#include "EveryWindow.h"
#include "MainWindowFixture.h"
#include "SchemeContrast.h"

#include <QCheckBox>
#include <QRadioButton>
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
    ForEachShownWindow(m, [&](QWidget& w, const ProgramWindow&) {
        indicators += int(w.findChildren<QCheckBox*>().size() + w.findChildren<QRadioButton*>().size());
        controls += ExpectControlsShow(w);
    });
    EXPECT_EQ(indicators, 3);  // "Never Ask Again" and the two sides of index cards
    EXPECT_GE(controls, 30);
}

INSTANTIATE_TEST_SUITE_P(SchemesAndDesktops, ContrastTest, ::testing::ValuesIn(Colourings),
                         [](const ::testing::TestParamInfo<Colouring>& info) { return std::string(info.param.name); });
