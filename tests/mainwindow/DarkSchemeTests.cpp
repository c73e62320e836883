#include "CustomDat.h"
#include "MainWindowFixture.h"
#include "SchemeContrast.h"
#include "frmFind.h"
#include "frmMain.h"
#include "frmModifySlideshow.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
quint32 TextOn(QWidget* box, QPalette::ColorGroup group) {
    return RoleRgb(box, group, qobject_cast<QComboBox*>(box) ? QPalette::ButtonText : QPalette::Text);
}
}  // namespace

// Under a dark scheme Find's buttons read, and so does the text in its two
// boxes on their fixed white and grey, whichever category is chosen.
TEST_F(MainWindowTest, DarkSchemeFindCaptionsAndBoxesRead) {
    start();
    ColorScheme = DarkScheme;
    frmFind& find = Forms::get<frmFind>();
    EXPECT_EQ(ExpectCaptionsReadable(find), 2);
    auto* category = find.findChild<QComboBox*>("cmbFind");
    auto* search = find.findChild<QLineEdit*>("TextSearch");
    auto* ingredients = find.findChild<QComboBox*>("cmbIngredients");
    for (const char* chosen : {"Drinks", "Ingredients"}) {
        SCOPED_TRACE(chosen);
        category->setCurrentText(chosen);
        find.Timer1_Timer();
        for (QWidget* box : {static_cast<QWidget*>(search), static_cast<QWidget*>(ingredients)}) {
            SCOPED_TRACE(box->objectName().toStdString());
            const quint32 back = RoleRgb(box, QPalette::Active, QPalette::Base);
            EXPECT_TRUE(back == 0xFFFFFF || back == 0xC0C0C0) << back;
            for (auto group : {QPalette::Active, QPalette::Inactive})
                EXPECT_GE(ContrastRatio(back, TextOn(box, group)), ReadableContrast);
            // The grey box is the disabled one: its text is dimmed but shows.
            EXPECT_GE(ContrastRatio(RoleRgb(box, QPalette::Disabled, QPalette::Base), TextOn(box, QPalette::Disabled)),
                      ReadableContrast);
        }
    }
    EXPECT_TRUE(ingredients->isEnabled());
    EXPECT_FALSE(search->isEnabled());
}

TEST_F(MainWindowTest, DarkSchemePictureEditorCaptionsRead) {
    start();
    ColorScheme = DarkScheme;
    EXPECT_EQ(ExpectCaptionsReadable(Forms::get<frmModifySlideshow>()), 3);
}

// The first run on a dark desktop stores colours that read: the drink list
// and text boxes under the text, titles on the background; the main window
// shows them.
TEST_F(MainWindowTest, FirstRunOnADarkDesktopIsReadable) {
    WithDarkSystemPalette dark;
    frmMain& m = start();
    const ColorSchemeValues& s = ColorScheme;
    EXPECT_GE(ContrastRatio(s.TextColor, s.TextListBoxColor), ReadableContrast);
    EXPECT_GE(ContrastRatio(s.TitleColor, s.BackgroundColor), ReadableContrast);
    EXPECT_GE(ContrastRatio(s.TextColor, s.BackgroundColor), ReadableContrast);
    auto stored = [](const char* value) { return GetRegistryValue(SettingsKey(), value).toString(); };
    EXPECT_EQ(stored("TextListBox"), QString::number(s.TextListBoxColor));
    EXPECT_EQ(stored("Title"), QString::number(s.TitleColor));
    auto* list = m.lstDrinks();
    EXPECT_GE(ContrastRatio(RoleRgb(list->viewport(), QPalette::Active, QPalette::Base),
                            RoleRgb(list, QPalette::Active, QPalette::Text)),
              ReadableContrast);
    QWidget* title = m.findChild<QWidget*>("Label1");
    EXPECT_GE(ContrastRatio(RoleRgb(&m, QPalette::Active, QPalette::Window),
                            RoleRgb(title, QPalette::Active, QPalette::WindowText)),
              ReadableContrast);
}
