#include "Colors.h"
#include "SchemeContrast.h"
#include "StatusBar.h"
#include "TestFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

TEST(ReadableColors, ContrastAndTheTextColourThatReads) {
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0x123456, 0x123456), 1.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0x800000, 0xFFFFFF), ContrastRatio(0xFFFFFF, 0x800000), 1e-9);
    struct Case {
        quint32 back, preferred, expected;
    } cases[] = {
        {0xFFFFFF, 0x800000, 0x800000},  // dark blue on white: kept
        {0x323232, 0x800000, 0xFFFFFF},  // dark blue on dark grey: white
        {0xC0C0C0, 0xF0F0E0, 0x000000},  // light text on the grey box: black
        {0x605040, 0x000000, 0xFFFFFF},  // black on a dark face: white
        {0xE0E0E0, 0x000000, 0x000000},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadableOn(c.back, c.preferred), c.expected) << std::hex << c.back;
    EXPECT_EQ(MixColors(0x000000, 0xFFFFFF, 0.5), 0x808080u);
    EXPECT_EQ(MixColors(0x102030, 0x102030, 0.3), 0x102030u);
}

// Coloured as a window colours them, every caption reads on its face and a
// disabled one is dimmed in the window's colours, yet shows on the face as
// painted; a check box's box and an option button's circle show against the
// window, mid-grey ones included, where neither a light nor a dark fill would.
TEST(ReadableColors, CaptionsReadOnTheirFacesAndIndicatorsShow) {
    struct Case {
        const char* kind;
        std::function<QAbstractButton*(QWidget*)> make;
        quint32 window, face, text;
    } cases[] = {
        {"command button, system caption on a dark face", [](QWidget* p) { return new QPushButton("Find", p); },
         0x302820, 0x605040, 0x000000},
        {"command button, light text on a light face", [](QWidget* p) { return new QPushButton("Save", p); },
         0x302820, 0xE0E0E0, 0xF0F0E0},
        {"command button, dark grey on near black", [](QWidget* p) { return new QPushButton("Delete", p); },
         0x202020, 0x383838, 0xF0F0F0},
        {"command button, mid grey", [](QWidget* p) { return new QPushButton("Exit", p); }, 0x808080, 0x808080,
         0x000000},
        {"option button", [](QWidget* p) { return new QRadioButton("Left Side Printing", p); }, 0x302820, 0x302820,
         0x000000},
        {"option button on light grey", [](QWidget* p) { return new QRadioButton("Right Side Printing", p); },
         0xE0E0E0, 0xE0E0E0, 0x000000},
        {"check box", [](QWidget* p) { return new QCheckBox("Never Ask Again", p); }, 0x302820, 0x302820, 0xF0F0E0},
        {"check box on mid grey", [](QWidget* p) { return new QCheckBox("Never Ask Again", p); }, 0x777777,
         0x777777, 0xF0F0E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        SetBackColor(&window, c.window);
        QAbstractButton* b = c.make(&window);
        SetBackColor(b, c.face);
        SetForeColor(b, c.text);
        MakeCaptionReadable(b);
        MakeIndicatorVisible(b);
        EXPECT_EQ(ExpectCaptionsReadable(window), 1);
        EXPECT_EQ(ExpectControlsShow(window), 1);
        // A caption that reads already keeps its colour.
        if (ContrastRatio(c.face, c.text) >= ReadableContrast) {
            EXPECT_EQ(RoleRgb(b, QPalette::Active, b->foregroundRole()), c.text);
        }
    }
}

// A list drops down in its combo's colours, whether it pops up like a menu
// or as a list, and keeps them when the combo is coloured again.
TEST(ReadableColors, ComboListsDropDownInTheComboColours) {
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        QWidget window;
        auto* combo = new QComboBox(&window);
        combo->setEditable(editable);
        combo->addItems({"Beer Mug", "Cocktail Glass"});
        SetBackColor(combo, 0x101010);
        SetForeColor(combo, 0xF0F0E0);
        SetBackColor(combo, 0x202020);
        window.show();
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        EXPECT_EQ(RoleRgb(list->parentWidget(), QPalette::Active, QPalette::Window), 0x202020u);
        EXPECT_EQ(RoleRgb(list->viewport(), QPalette::Active, QPalette::Base), 0x202020u);
        EXPECT_EQ(RoleRgb(list, QPalette::Active, QPalette::Text), 0xF0F0E0u);
        EXPECT_FALSE(combo->itemDelegate()->inherits("QComboMenuDelegate"));
        combo->hidePopup();
    }
}

// A fixed box colour gets a text that reads on it, enabled and disabled.
TEST(ReadableColors, FixedBoxColoursGetAReadableText) {
    for (quint32 back : {0xFFFFFFu, 0xC0C0C0u}) {
        QWidget window;
        auto* box = new QComboBox(&window);
        SetFixedBoxColors(box, back, 0xF0F0E0);
        for (auto group : {QPalette::Active, QPalette::Disabled})
            for (auto role : {QPalette::Text, QPalette::ButtonText})
                EXPECT_GE(ContrastRatio(RoleRgb(box, group, QPalette::Base), RoleRgb(box, group, role)), ReadableContrast)
                    << std::hex << back << " " << group << " " << role;
    }
}

// The standard white boxes and dark blue titles stay where they read on the
// system's palette; on a dark one the system's own colours take their place.
TEST(ReadableColors, DefaultsFollowADarkSystemPalette) {
    EXPECT_EQ(DefaultTitleColor(), 0x800000u);
    EXPECT_EQ(DefaultTextListBoxColor(), 0xFFFFFFu);
    WithDarkSystemPalette dark;
    EXPECT_GE(ContrastRatio(DefaultTitleColor(), SystemButtonFace()), ReadableContrast);
    EXPECT_GE(ContrastRatio(DefaultTextListBoxColor(), SystemWindowText()), ReadableContrast);
    EXPECT_EQ(DefaultTextListBoxColor(), SystemWindow());
}

// The last panel of a status bar ends inside the bar, so its right edge shows.
TEST(ReadableColors, LastStatusPanelShowsItsRightEdge) {
    QWidget window;
    window.setFixedSize(631, 40);
    auto* bar = new PanelStatusBar(&window);
    bar->setPanels({96, 435, 96});
    bar->setGeometry(0, 10, 631, 24);
    window.show();
    QApplication::processEvents();
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    int right = 0;
    for (QLabel* panel : panels) right = std::max(right, panel->geometry().right());
    EXPECT_LT(right, bar->width() - 1);
}
