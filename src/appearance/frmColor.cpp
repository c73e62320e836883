/*
 * The colour-scheme dialog keeps its working colours only in its five swatch widgets. Form_Load
 * copies the program's current scheme into them, each colour button replaces one swatch through
 * the common colour dialog, and reset or a scheme choice refills all five with the defaults
 * through LoadColorScheme. Nothing leaves the swatches until OK: it reads them back, recolours the
 * main window, adopts them as the program's scheme and writes them to the settings, reporting a
 * failed write. Cancel only unloads the dialog.
 */
#include "frmColor.h"

#include "ColorScheme.h"
#include "Colors.h"
#include "CommonDialog.h"
#include "DialogKeys.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MainWindow.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "RuntimeError.h"
#include "SchemeColors.h"
#include "Skip.h"
#include "ui_frmColor.h"

#include <QDir>
#include <QSignalBlocker>

namespace {
// The colour dialog starts on the colour chosen in it last.
constexpr qint32 RgbInit = 1;
}  // namespace

frmColor::frmColor() : ui(std::make_unique<Ui::frmColor>()) {
    ui->setupUi(this);
    SetCancelButton(ui->cmdCancel);
    SetUpWindow(this, {.flags = FixedDialog, .size = {3120 / 15, 3705 / 15}, .placement = WindowSetup::CentredNow},
                MainWindowWidget);
    UnloadOnClose(this);

    connect(ui->cmdBackGround, &QPushButton::clicked, this, Guard([this] { cmdBackGround_Click(); }));
    connect(ui->cmdListTextBox, &QPushButton::clicked, this, Guard([this] { cmdListTextBox_Click(); }));
    connect(ui->cmdTitles, &QPushButton::clicked, this, Guard([this] { cmdTitles_Click(); }));
    connect(ui->cmdText, &QPushButton::clicked, this, Guard([this] { cmdText_Click(); }));
    connect(ui->cmdButton, &QPushButton::clicked, this, Guard([this] { cmdButton_Click(); }));
    connect(ui->CommandResetToDefault, &QPushButton::clicked, this, Guard([this] { CommandResetToDefault_Click(); }));
    // Both typing in the scheme box and picking an item from it apply the current selection.
    connect(ui->ComboColorSchemes, &QComboBox::editTextChanged, this, Guard([this] { ComboColorSchemes_Change(); }));
    connect(ui->ComboColorSchemes, &QComboBox::activated, this, Guard([this] { ComboColorSchemes_Click(); }));
    connect(ui->cmdOK, &QPushButton::clicked, this, Guard([this] { cmdOK_Click(); }));
    connect(ui->cmdCancel, &QPushButton::clicked, this, Guard([this] { cmdCancel_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmColor::~frmColor() = default;

// The swatch's window colour is the only store of a working colour; swatchColor and setSwatchColor
// read and write it in place.
quint32 frmColor::swatchColor(const QWidget* swatch) const { return RgbFromColor(swatch->palette().color(QPalette::Window)); }

void frmColor::setSwatchColor(QWidget* swatch, quint32 rgb) { SetBackColor(swatch, rgb); }

void frmColor::Form_Load() {
    // The swatches show their own colours, not the scheme's.
    ApplyColorScheme(this, SchemeRoles{.everyControl = false,
                                       .titles = {},
                                       .boxes = {},
                                       .buttons = {ui->cmdBackGround, ui->cmdListTextBox, ui->cmdTitles, ui->cmdText,
                                                   ui->cmdButton, ui->CommandResetToDefault, ui->cmdOK, ui->cmdCancel}});
    // Swatches start from the scheme in use, so OK without any change stores the same colours
    // again.
    setSwatchColor(ui->picBackground, ColorScheme.BackgroundColor);
    setSwatchColor(ui->picListTextBox, ColorScheme.TextListBoxColor);
    setSwatchColor(ui->picTitles, ColorScheme.TitleColor);
    setSwatchColor(ui->picText, ColorScheme.TextColor);
    setSwatchColor(ui->picButton, ColorScheme.ButtonColor);
    // Signals stay blocked while the box is cleared, so the clear cannot run
    // ComboColorSchemes_Change and put the defaults over the swatches just set.
    const QSignalBlocker quiet(ui->ComboColorSchemes);
    ui->ComboColorSchemes->clear();
}

void frmColor::chooseColor(QWidget* swatch) {
    CommonDialog& dialog = CD1();
    // With CancelError set, Cancel in the colour dialog throws a RuntimeError numbered
    // Err::Cancelled; it is caught below and the swatch keeps its colour, while any other error is
    // thrown on to the handler's guard.
    dialog.CancelError = true;
    dialog.Flags = RgbInit;
    try {
        dialog.ShowColor();
    } catch (const RuntimeError& e) {
        if (e.number() == Err::Cancelled) return;
        throw;
    }
    // Reached only after a show that was not cancelled.
    setSwatchColor(swatch, dialog.Color);
}

void frmColor::cmdBackGround_Click() { chooseColor(ui->picBackground); }
void frmColor::cmdTitles_Click() { chooseColor(ui->picTitles); }
void frmColor::cmdText_Click() { chooseColor(ui->picText); }
void frmColor::cmdListTextBox_Click() { chooseColor(ui->picListTextBox); }
void frmColor::cmdButton_Click() { chooseColor(ui->picButton); }

void frmColor::CommandResetToDefault_Click() { LoadColorScheme(QStringLiteral("Default")); }

void frmColor::ComboColorSchemes_Change() { ApplySelectedColorScheme(); }
void frmColor::ComboColorSchemes_Click() { ApplySelectedColorScheme(); }

void frmColor::ApplySelectedColorScheme() {
    const int selected = ui->ComboColorSchemes->currentIndex();
    // With nothing selected the index is -1 and an empty name is passed; LoadColorScheme ignores
    // the name either way.
    LoadColorScheme(selected >= 0 ? ui->ComboColorSchemes->itemText(selected) : QString());
}

void LoadColorScheme(const QString&) {
    frmColor& dialog = Forms::get<frmColor>();
    // The system's colours as numbers now, so a later change of the system
    // theme does not change what OK stores.
    dialog.setSwatchColor(dialog.ui->picBackground, SystemButtonFace());
    dialog.setSwatchColor(dialog.ui->picButton, SystemButtonFace());
    dialog.setSwatchColor(dialog.ui->picText, SystemWindowText());
    dialog.setSwatchColor(dialog.ui->picListTextBox, SystemWindow());
    // The standard dark blue titles, unless they would not read on the
    // system's window face.
    dialog.setSwatchColor(dialog.ui->picTitles, DefaultTitleColor());
}

void frmColor::cmdOK_Click() {
    const ColorSchemeValues chosen{
        .BackgroundColor = swatchColor(ui->picBackground),
        .TitleColor = swatchColor(ui->picTitles),
        .TextColor = swatchColor(ui->picText),
        .TextListBoxColor = swatchColor(ui->picListTextBox),
        .ButtonColor = swatchColor(ui->picButton),
    };
    MainWindow* main = TheMainWindow();
    // The main window's background is set straight from the chosen colour, before the scheme is
    // adopted.
    if (main) SetBackColor(main->widget(), chosen.BackgroundColor);
    // From here on a failing statement is skipped and OK goes on. The scheme
    // is adopted first: the main window colours itself from it by its own rules.
    ColorScheme = chosen;
    // applyColorScheme must run after the assignment above, because the main window colours itself
    // from ColorScheme.
    SkipOnFailure([&] {
        if (main) main->applyColorScheme();
    });
    const QString key = SettingsKey();
    // One write for the five: a safe replace of the file costs its syncs once.
    bool stored = true;
    QString why;
    SkipOnFailure([&] {
        // Each colour is stored as signed 32-bit text: 0x00FFFFFF is written as "16777215", and a
        // value with the top bit set comes out negative.
        stored = SetRegistryTexts(key, {{"Background", QString::number(qint32(chosen.BackgroundColor))},
                                        {"Text", QString::number(qint32(chosen.TextColor))},
                                        {"Title", QString::number(qint32(chosen.TitleColor))},
                                        {"Button", QString::number(qint32(chosen.ButtonColor))},
                                        {"TextListBox", QString::number(qint32(chosen.TextListBoxColor))}});
        // The reason is read only when the write failed, so that it describes this write.
        if (!stored) why = RegistryWriteFailure();
    });
    // A scheme that would silently be gone at the next start is said now.
    if (!stored)
        SkipOnFailure([&] {
            MsgBox(QStringLiteral("The colour scheme could not be saved: %1 cannot be written%2.\n\n"
                                  "The new colours are used until Pourwise is closed.")
                       .arg(QDir::toNativeSeparators(RegistryKeyFile(key)), why.isEmpty() ? QString() : " (" + why + ")"),
                   vbOKOnly, QStringLiteral("Color Scheme"));
        });
    // The dialog is unloaded even if an earlier step failed, because each step above was skipped
    // on failure rather than ending OK.
    SkipOnFailure([&] { Forms::Unload(this); });
}

void frmColor::cmdCancel_Click() { Forms::Unload(this); }
