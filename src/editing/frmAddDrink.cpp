/*
 * Runs the Add Drink window: the constructor builds the form, binds the shared recipe-editor
 * controls, routes Save and Exit through guards, then loads the ingredient names with no glass
 * chosen. Save runs the editor's checks in order and stops at the first that fails. It then stores
 * the recipe as one whole, lists the name in the main window and hands the new drink's id to the
 * submission dialog before unloading itself.
 */
#include "frmAddDrink.h"

#include "DrinkListCache.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lookups.h"
#include "MainServices.h"
#include "MainWindow.h"
#include "ui_frmAddDrink.h"

#include <QPointer>

frmAddDrink::frmAddDrink() : ui(std::make_unique<Ui::frmAddDrink>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.flags = FixedDialog, .size = {6930 / 15, 5610 / 15}}, MainWindowWidget);
    bindControls(ui->cmdSave, ui->cmdExit);

    connect(ui->cmdSave, &QPushButton::clicked, this, Guard([this] { cmdSave_Click(); }));
    connect(ui->cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmAddDrink::~frmAddDrink() = default;

void frmAddDrink::Form_Load() {
    applyColors(true);
    LoadIngredientNames();
    // No glass is preselected, so CheckGlassChosen makes the user pick one on Save.
    cmbGlass->setCurrentIndex(-1);
    EndLoadProgress();
}

void frmAddDrink::cmdSave_Click() {
    if (!CheckNameGiven()) return;
    // The box is rewritten with the trimmed upper-case name first, so the free-name check and the
    // store both see the same name.
    txtName->setText(StoredName());
    if (!CheckNameFree(txtName->text())) return;
    if (!CheckGlassChosen()) return;
    if (!CheckRows([this](QComboBox* combo, QLineEdit* amount) { return CheckForEmptyIngredients(combo, amount); }))
        return;
    // Text that cannot be stored is refused before any question is asked.
    if (!CheckStorableText()) return;
    if (!ConfirmDescription()) return;

    const QString name = StoredName();
    const QString glass = cmbGlass->currentText();
    const QString description = DescriptionToStore();
    const QList<Row> recipe = rows();
    // Filled in by SaveNewDrink inside the store; when the store fails the method returns before
    // the id is used.
    qint32 id = 0;
    const bool stored =
        StoreRecipe([&](QStringList& created) { id = SaveNewDrink(name, glass, description, recipe, created); });
    if (!stored) return;

    ListInMainWindow(name);
    MainWindow* main = TheMainWindow();
    if (main) main->setSubmissionDrink(id);
    // The submission dialog unloads this one as it loads.
    QPointer<frmAddDrink> self(this);
    if (main && main->hasWindow(QStringLiteral("mnuSubmitDrink"))) main->openWindow(QStringLiteral("mnuSubmitDrink"));
    if (self && Forms::loaded().contains(self.data())) Forms::Unload(self.data());
}

void frmAddDrink::cmdExit_Click() { Forms::Unload(this); }

bool frmAddDrink::CheckForEmptyIngredients(QComboBox* inListBox, QLineEdit* inTextBox) {
    return CheckIngredientEntered(inListBox, inTextBox);
}
