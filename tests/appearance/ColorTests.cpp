/*
 * Tests the colour dialog and how a colour scheme reaches the windows. Roles ties each dialog row
 * to its button, swatch, stored setting name and ColorSchemeValues member. choose queues one
 * colour per role for the colour chooser, then clicks the role buttons and OK in the same order.
 * inColorDialog opens the dialog from the menu and checks that it is unloaded afterwards. The
 * tests check stored settings, the global ColorScheme and the colours shown. They cover OK,
 * Cancel, reset, a cancelled chooser, a scheme that cannot be stored, OK pressed under the
 * chooser, and windows loaded before and after a change.
 */
#include "AppearanceFixture.h"
#include "ColorScheme.h"
#include "CommonDialog.h"
#include "Modal.h"
#include "frmAbout.h"
#include "frmAddDrink.h"
#include "frmBAL.h"
#include "frmColor.h"
#include "frmConversionCalc.h"
#include "frmFind.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"
#include "frmModifySlideshow.h"
#include "frmPLeaseWaitDialog.h"
#include "frmPrintList.h"
#include "../platform/FullDisk.h"
#include "UnderDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <memory>

namespace {
// The five roles in one place, in the order of the dialog's rows.
struct Role {
    // Object name of the dialog button that opens the colour chooser for this role.
    const char* button;
    // Object name of the swatch that shows this role's colour in the dialog.
    const char* swatch;
    // Name of the setting under which the role's colour is stored.
    const char* value;
    // A member pointer, so one loop can read the same role from any scheme, as in Dark.*r.global.
    quint32 ColorSchemeValues::*global;
};
// choose queues colours and clicks buttons in this order, so each button gets its own role's
// colour.
const Role Roles[] = {
    {"cmdBackGround", "picBackground", "Background", &ColorSchemeValues::BackgroundColor},
    {"cmdListTextBox", "picListTextBox", "TextListBox", &ColorSchemeValues::TextListBoxColor},
    {"cmdTitles", "picTitles", "Title", &ColorSchemeValues::TitleColor},
    {"cmdText", "picText", "Text", &ColorSchemeValues::TextColor},
    {"cmdButton", "picButton", "Button", &ColorSchemeValues::ButtonColor},
};

// A dark scheme, one distinct colour per role.
const ColorSchemeValues Dark{.BackgroundColor = 0x302820,
                             .TitleColor = 0x40C0FF,
                             .TextColor = 0xF0F0E0,
                             .TextListBoxColor = 0x101010,
                             .ButtonColor = 0x605040};

// Settings hold colours as decimal text. Dark's background 0x302820, for example, is stored as
// "3156000".
QString stored(const char* value) { return GetRegistryValue(SettingsKey(), value).toString(); }

// What the user sees of the main window's colours.
QList<quint32> mainColours(QWidget& m) {
    // The window background, then back and fore colours for six controls: 13 numbers in a fixed
    // order, so two snapshots can be compared as lists.
    QList<quint32> out{BackOf(&m)};
    for (const char* name : {"txtSearch", "lstDrinks", "lstIngredients", "lblDescription", "lblDrink", "Label1"})
        out << BackOf(Control(m, name)) << ForeOf(Control(m, name));
    return out;
}

// Compares all five roles, which lets whole schemes be checked in one EXPECT_TRUE.
bool operator==(const ColorSchemeValues& a, const ColorSchemeValues& b) {
    return a.BackgroundColor == b.BackgroundColor && a.TitleColor == b.TitleColor && a.TextColor == b.TextColor &&
           a.TextListBoxColor == b.TextListBoxColor && a.ButtonColor == b.ButtonColor;
}
}  // namespace

class ColorTest : public MainWindowTest {
protected:
    // Opens the colour dialog from the menu and works it with `action`.
    void inColorDialog(QWidget& m, std::function<void(frmColor&)> action) {
        // The queued action gets the modal dialog named frmColor, cast to its class.
        ModalScript::queue("frmColor", [action](QDialog& d) { action(static_cast<frmColor&>(d)); });
        MenuItem(m, "mnuColor")->trigger();
        QApplication::processEvents();
        // Runs once the menu action has returned and pending events have been processed. By then
        // the dialog must have been unloaded, whatever button closed it.
        EXPECT_EQ(Forms::find<frmColor>(), nullptr) << "the dialog stays loaded";
    }
    // Picks a colour for every role through its button, then OK.
    void choose(QWidget& m, const ColorSchemeValues& scheme) {
        // Five colours are queued in role order before the dialog opens. The later checks that the
        // settings match Dark confirm that each button took the next one.
        for (const Role& r : Roles) CommonDialogScript::queueColor(scheme.*r.global);
        inColorDialog(m, [](frmColor& d) {
            for (const Role& r : Roles) Click(d, r.button);
            Click(d, "cmdOK");
        });
    }
    static quint32 swatch(frmColor& d, const char* name) { return d.swatchColor(Control(d, name)); }

    // Title's default is a fixed number; the other four roles follow the system's colours.
    static ColorSchemeValues systemDefaults() {
        return {.BackgroundColor = SystemButtonFace(),
                .TitleColor = 0x800000,
                .TextColor = SystemWindowText(),
                .TextListBoxColor = SystemWindow(),
                .ButtonColor = SystemButtonFace()};
    }
    // "Reset To Default" shows the defaults; then the dialog is left with `finish`.
    void resetThen(QWidget& m, const char* finish) {
        inColorDialog(m, [finish](frmColor& d) {
            Click(d, "CommandResetToDefault");
            // Reset must change only the swatches. The stored scheme is checked after the
            // finishing button.
            for (const Role& r : Roles) EXPECT_EQ(swatch(d, r.swatch), systemDefaults().*r.global) << r.swatch;
            Click(d, finish);
        });
    }
    static QByteArray settingsFile() {
        // Raw bytes, or empty if the file cannot be opened, so tests can check that a file did not
        // change at all.
        QFile f(RegistryKeyFile(SettingsKey()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ColorTest, OkRecoloursTheMainWindowStoresAndAdoptsTheChosenColours) {
    QWidget& m = start();
    choose(m, Dark);

    for (const Role& r : Roles) {
        EXPECT_EQ(stored(r.value), QString::number(Dark.*r.global)) << r.value;
        EXPECT_EQ(ColorScheme.*r.global, Dark.*r.global) << r.value;
    }
    // Every chooser shown is a colour chooser with flags 1 and cancel reported as an error.
    // Exactly five were shown, one per role.
    for (const ShownCommonDialog& shown : CommonDialogScript::shown()) {
        EXPECT_EQ(shown.kind, "color");
        EXPECT_EQ(shown.flags, 1);
        EXPECT_TRUE(shown.cancelError);
    }
    EXPECT_EQ(CommonDialogScript::shown().size(), 5);

    EXPECT_EQ(BackOf(&m), Dark.BackgroundColor);
    for (const char* box : {"txtSearch", "lstDrinks"}) {
        EXPECT_EQ(BackOf(Control(m, box)), Dark.TextListBoxColor) << box;
        EXPECT_EQ(ForeOf(Control(m, box)), Dark.TextColor) << box;
    }
    // The recipe keeps the window's colour, in the text colour.
    for (const char* shown : {"lstIngredients", "lblDescription"}) {
        EXPECT_EQ(BackOf(Control(m, shown)), Dark.BackgroundColor) << shown;
        EXPECT_EQ(ForeOf(Control(m, shown)), Dark.TextColor) << shown;
    }
    for (const char* text : {"lblDrink", "lblGlassType"}) EXPECT_EQ(ForeOf(Control(m, text)), Dark.TextColor) << text;
    for (const char* title : {"Label1", "Label3", "Label4", "Label5"})
        EXPECT_EQ(ForeOf(Control(m, title)), Dark.TitleColor) << title;
    // The status bar keeps the system's colours, so its panels stay readable.
    const QPalette system = QApplication::palette();
    // The status bar fills its own background, so the scheme's window colour does not show through
    // its panels.
    EXPECT_TRUE(MainStatusBar(m)->autoFillBackground());
    EXPECT_EQ(BackOf(MainStatusBar(m)), RgbFromColor(system.color(QPalette::Window)));
    EXPECT_EQ(ForeOf(MainStatusBar(m)), RgbFromColor(system.color(QPalette::WindowText)));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(ColorTest, OkWithoutChangesStoresTheCurrentColoursAgain) {
    // Five distinct colours from a previous run: a swatch mixed up with
    // another shows.
    storeSetting("saveDrinkListInExit", "0");
    for (const Role& r : Roles) storeSetting(r.value, QString::number(Dark.*r.global));
    QWidget& m = start();
    const QList<quint32> before = mainColours(m);
    // Overwriting the stored values after start means that the values OK writes must come from the
    // scheme in use, not from the settings file.
    for (const Role& r : Roles) storeSetting(r.value, "0");

    inColorDialog(m, [](frmColor& d) {
        for (const Role& r : Roles) EXPECT_EQ(swatch(d, r.swatch), Dark.*r.global) << r.swatch;
        Click(d, "cmdOK");
    });

    for (const Role& r : Roles) EXPECT_EQ(stored(r.value), QString::number(Dark.*r.global)) << r.value;
    EXPECT_TRUE(ColorScheme == Dark);
    EXPECT_EQ(mainColours(m), before);
}

// Reset followed by Cancel leaves the file byte-for-byte unchanged, and the scheme and main window
// colours unchanged too.
TEST_F(ColorTest, ResetThenCancelChangesNothing) {
    QWidget& m = start();
    choose(m, Dark);
    const QByteArray file = settingsFile();
    const QList<quint32> look = mainColours(m);

    resetThen(m, "cmdCancel");
    EXPECT_TRUE(ColorScheme == Dark);
    EXPECT_EQ(settingsFile(), file);
    EXPECT_EQ(mainColours(m), look);
}

TEST_F(ColorTest, ResetThenOkStoresTheSystemColoursAsNumbers) {
    QWidget& m = start();
    choose(m, Dark);
    resetThen(m, "cmdOK");
    EXPECT_TRUE(ColorScheme == systemDefaults());
    // The system colours are stored as decimal numbers, the same way as chosen colours.
    for (const Role& r : Roles) EXPECT_EQ(stored(r.value), QString::number(systemDefaults().*r.global)) << r.value;
    EXPECT_EQ(BackOf(&m), SystemButtonFace());
}

TEST_F(ColorTest, ACancelledColourDialogKeepsTheSwatch) {
    QWidget& m = start();
    // The first click takes 0x123456. The second click is cancelled and must not overwrite the
    // swatch.
    CommonDialogScript::queueColor(0x123456);
    CommonDialogScript::queueCancel();
    inColorDialog(m, [](frmColor& d) {
        Click(d, "cmdText");
        Click(d, "cmdText");
        EXPECT_EQ(swatch(d, "picText"), 0x123456u);
        // The next colour dialog starts on the colour chosen last.
        EXPECT_EQ(CD1().Color, 0x123456u);
        Click(d, "cmdCancel");
    });
    // Cancelling the dialog keeps the text colour the scheme started with.
    EXPECT_EQ(ColorScheme.TextColor, SystemWindowText());
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(ColorTest, TheHiddenSchemeListStartsEmptyAndOnlyResets) {
    QWidget& m = start();
    CommonDialogScript::queueColor(0x123456);
    inColorDialog(m, [](frmColor& d) {
        auto* combo = d.findChild<QComboBox*>("ComboColorSchemes");
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isHidden());
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(swatch(d, "picTitles"), ColorScheme.TitleColor);
        Click(d, "cmdTitles");
        // Called directly because a hidden combo box cannot be clicked. It resets the title swatch
        // to the default title colour.
        d.ComboColorSchemes_Click();
        EXPECT_EQ(swatch(d, "picTitles"), 0x800000u);
        Click(d, "cmdCancel");
    });
}

// A scheme that cannot be stored would be gone at the next start: it is
// said, and still used for the run.
TEST_F(ColorTest, ASchemeThatCannotBeStoredIsSaidAndStillAdopted) {
    // Each pass fails to store in a different way. TearDown and SetUp at the end of each pass give
    // the next pass a fresh fixture, and the test framework tears down the last one.
    for (const char* refused : {"key gone", "disk full"}) {
        SCOPED_TRACE(refused);
        QWidget& m = start();
        const QString file = RegistryKeyFile(SettingsKey());
        std::unique_ptr<FullDisk> full;
        if (refused == std::string("key gone")) {
            ASSERT_TRUE(QFile::remove(file));
        } else {
            SetRegistryValue(SettingsKey(), "lastUpdate", QString(300, '1'), REG_SZ);  // more than the disk takes
            full = std::make_unique<FullDisk>();
        }
        const QByteArray before = settingsFile();
        choose(m, Dark);
        // The disk is released before anything is read, so the checks below run on a normal disk.
        full.reset();
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        // The prompt starts with the fixed text followed by the settings file's path in native
        // separators.
        EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.startsWith("The colour scheme could not be saved: " +
                                                               QDir::toNativeSeparators(file)))
            << MsgBoxScript::shown()[0].prompt.toStdString();
        EXPECT_EQ(MsgBoxScript::shown()[0].title, "Color Scheme");
        // The file is unchanged, yet the scheme is used and the main window is recoloured.
        EXPECT_EQ(settingsFile(), before);
        EXPECT_TRUE(ColorScheme == Dark);
        EXPECT_EQ(BackOf(&m), Dark.BackgroundColor);
        TearDown();
        SetUp();
    }
}

// OK pressed while the colour chooser is open (a screen reader can): the
// dialog goes once the chooser has returned, and the scheme is taken.
TEST_F(ColorTest, OkUnderTheColourChooserClosesTheDialogOnceItReturns) {
    QWidget& m = start();
    // With the scripted chooser removed, the chooser is a real QColorDialog. The check expects
    // that class name as the dialog OK was pressed under.
    CommonDialogScript::uninstall();
    frmColor& d = Forms::get<frmColor>();
    QPointer<frmColor> alive(&d);
    ASSERT_TRUE(ShowActive(&d));
    EXPECT_EQ(CloseUnderDialog([&] { Click(d, "cmdTitles"); }, [&] { Click(d, "cmdOK"); }), "QColorDialog");
    EXPECT_EQ(Forms::find<frmColor>(), nullptr);
    // Runs the pending deferred deletion; the dialog must then be destroyed, not just unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(stored("Background"), QString::number(ColorScheme.BackgroundColor));
    EXPECT_EQ(BackOf(&m), ColorScheme.BackgroundColor);
}

TEST_F(ColorTest, AnOpenWindowKeepsItsColoursUntilItIsOpenedAgain) {
    QWidget& m = start();
    MenuItem(m, "mnuFind")->trigger();
    frmFind* find = Forms::find<frmFind>();
    ASSERT_NE(find, nullptr);
    const quint32 before = BackOf(find);
    const quint32 listBefore = BackOf(Control(*find, "lstFind"));

    choose(m, Dark);
    // The find window loaded before the change keeps its old colours.
    EXPECT_EQ(BackOf(find), before);
    EXPECT_EQ(BackOf(Control(*find, "lstFind")), listBefore);

    // After it is unloaded and opened again, the find window takes Dark.
    Forms::Unload(find);
    QApplication::processEvents();
    MenuItem(m, "mnuFind")->trigger();
    find = Forms::find<frmFind>();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(BackOf(find), Dark.BackgroundColor);
    EXPECT_EQ(BackOf(Control(*find, "lstFind")), Dark.TextListBoxColor);
    EXPECT_EQ(ForeOf(Control(*find, "lstFind")), Dark.TextColor);
}

// Each window takes the scheme as it loads, through the shared function.
TEST_F(ColorTest, WindowsLoadedLaterTakeTheScheme) {
    start();
    // The scheme is set directly, without the dialog; each window in the cases is loaded after
    // this.
    ColorScheme = Dark;
    struct Case {
        const char* window;
        std::function<QWidget*()> load;
        const char* button;  // nullptr: none, or it takes the window's colour
        const char* box;
        const char* title;
    };
    const Case cases[] = {
        {"frmFind", [] { return &Forms::get<frmFind>(); }, "cmdFind", "lstFind", "Label1"},
        {"frmModifySlideshow", [] { return &Forms::get<frmModifySlideshow>(); }, nullptr, "lstAddCustom", "Label1"},
        {"frmAbout", [] { return &Forms::get<frmAbout>(); }, "cmdSysInfo", nullptr, "lblTitle"},
        {"frmColor", [] { return &Forms::get<frmColor>(); }, "CommandResetToDefault", nullptr, nullptr},
        {"frmPLeaseWaitDialog", [] { return new frmPLeaseWaitDialog(); }, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> owned;
        QWidget* w = c.load();
        // A window that Forms does not keep, such as the please-wait dialog made with new, is
        // owned here and deleted at the end of its pass.
        if (!Forms::loaded().contains(w)) owned.reset(w);
        EXPECT_EQ(BackOf(w), Dark.BackgroundColor);
        if (c.button) {
            EXPECT_EQ(BackOf(Control(*w, c.button)), Dark.ButtonColor);
        }
        if (c.box) {
            EXPECT_EQ(BackOf(Control(*w, c.box)), Dark.TextListBoxColor);
            EXPECT_EQ(ForeOf(Control(*w, c.box)), Dark.TextColor);
        }
        if (c.title) {
            EXPECT_EQ(ForeOf(Control(*w, c.title)), Dark.TitleColor);
        }
    }
    // Where the buttons take the window's colour, their captions stay readable on it.
    auto* editor = Forms::find<frmModifySlideshow>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(BackOf(Control(*editor, "cmdExit")), Dark.BackgroundColor);
    EXPECT_EQ(ForeOf(Control(*editor, "cmdExit")), Dark.TextColor);
}

// A dark scheme of white text and silver buttons: every command button reads
// in the system's caption colour on its silver face, the same in every
// window, and a disabled control is dimmed in the scheme's colours.
TEST_F(ColorTest, ButtonsReadOnTheirFaceAndDisabledControlsLookDisabled) {
    QWidget& m = start();
    select(m, "SCREWDRIVER");
    // White text over silver buttons: the system's caption colour on the silver face is what keeps
    // button captions readable.
    ColorScheme = {.BackgroundColor = 0x302820,
                   .TitleColor = 0x40C0FF,
                   .TextColor = 0xFFFFFF,
                   .TextListBoxColor = 0x101010,
                   .ButtonColor = 0xC0C0C0};
    const QPalette system = QApplication::palette();
    // Reads one colour group, so active, inactive and disabled colours can each be checked.
    const auto rgb = [](QWidget* w, QPalette::ColorGroup g, QPalette::ColorRole r) {
        return RgbFromColor(w->palette().color(g, r));
    };
    struct Case {
        const char* window;
        std::function<QWidget*()> load;
        QList<const char*> buttons;
        QList<const char*> disabled;  // disabled as the window opens
    };
    const Case cases[] = {
        {"frmAddDrink", [] { return &Forms::get<frmAddDrink>(); }, {"cmdSave", "cmdExit"}, {}},
        {"frmModifyDrink", [] { return &Forms::get<frmModifyDrink>(); }, {"cmdUpdate", "cmdExit"}, {}},
        {"frmModifyIngredients", [] { return &Forms::get<frmModifyIngredients>(); },
         {"CommandUpdate", "CommandDelete"}, {"CommandDelete"}},
        {"frmPrintList", [] { return &Forms::get<frmPrintList>(); },
         {"Command1", "Command2", "Command3", "cmdPrintRegular", "cmdPrintIndex"},
         {"cmdPrintRegular", "cmdPrintIndex", "OptionLeftPrint", "OptionRightPrint"}},
        {"frmConversionCalc", [] { return &Forms::get<frmConversionCalc>(); }, {"cmdConvert"}, {}},
        {"frmBAL", [] { return &Forms::get<frmBAL>(); }, {"cmdCalculate"}, {}},
        {"frmAbout", [] { return &Forms::get<frmAbout>(); }, {"cmdOK", "cmdSysInfo"}, {}},
        {"frmFind", [] { return &Forms::get<frmFind>(); }, {"cmdFind", "Command1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.load();
        for (const char* name : c.buttons) {
            SCOPED_TRACE(name);
            QWidget* b = Control(*w, name);
            // Both the focused and the unfocused window show the silver face and the system's
            // button text colour.
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                EXPECT_EQ(rgb(b, group, QPalette::Button), 0xC0C0C0u);
                EXPECT_EQ(rgb(b, group, QPalette::ButtonText), RgbFromColor(system.color(group, QPalette::ButtonText)));
            }
        }
        for (const char* name : c.disabled) {
            SCOPED_TRACE(name);
            QWidget* d = Control(*w, name);
            EXPECT_FALSE(d->isEnabled());
            // Dimmed in the scheme's colours: the caption fades into the face.
            const bool command = qobject_cast<QPushButton*>(d) != nullptr;
            const auto text = command ? QPalette::ButtonText : QPalette::WindowText;
            const auto face = command ? QPalette::Button : QPalette::Window;
            // Disabled text lies halfway between the active text and the disabled face, so it
            // fades into the face.
            EXPECT_EQ(rgb(d, QPalette::Disabled, text),
                      MixColors(rgb(d, QPalette::Active, text), rgb(d, QPalette::Disabled, face), 0.5));
            // The disabled face comes from the scheme: it differs from the system palette's
            // disabled colour.
            EXPECT_NE(rgb(d, QPalette::Disabled, face), RgbFromColor(system.color(QPalette::Disabled, face)));
        }
    }
}
