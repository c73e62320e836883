#include "frmModifyDrink.h"

#include "DBLib.h"
#include "Drinks.h"
#include "DrinkListCache.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "RuntimeError.h"
#include "ui_frmModifyDrink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

frmModifyDrink::frmModifyDrink() : ui(std::make_unique<Ui::frmModifyDrink>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.flags = FixedDialog, .size = {6930 / 15, 5745 / 15}}, MainWindowWidget);
    bindControls(ui->cmdUpdate, ui->cmdExit);

    connect(ui->cmdUpdate, &QPushButton::clicked, this, Guard([this] { cmdUpdate_Click(); }));
    connect(ui->cmdExit, &QPushButton::clicked, this, Guard([this] { cmdExit_Click(); }));

    RunGuarded([this] { Form_Load(); });
    // A drink that could not be read is not edited; the main window's
    // status and progress bar are cleared all the same.
    if (!loaded_) EndLoadProgress();
}

frmModifyDrink::~frmModifyDrink() = default;

void frmModifyDrink::Form_Load() {
    MainWindow* main = TheMainWindow();
    if (!main) return;
    applyColors(false);
    LoadIngredientNames();
    main->progressBar()->setValue(1);

    oldName_ = main->selectedDrink();
    txtName->setText(oldName_);
    txtName->setCursorPosition(0);  // a long name shows from its start
    const std::optional<DrinkRow> drink = ReadDrink(oldName_);
    // A drink gone since the list was read stops the load, as reading its row did.
    if (!drink) throw RuntimeError(Err::NoCurrentRecord);
    oldId_ = CLng(drink->id);
    ShowDescription(DecodeText(drink->description));
    const QVariant glassType = drink->glassType;
    // A drink stored without a known glass shows none; Update then asks for one.
    cmbGlass->setCurrentIndex(-1);
    if (!glassType.isNull()) {
        try {
            cmbGlass->setCurrentIndex(cmbGlass->findText(GetGlassTypeName(CInt(glassType)),
                                                         Qt::MatchFixedString | Qt::MatchCaseSensitive));
        } catch (const RuntimeError& e) {
            if (e.number() != Err::NoCurrentRecord) throw;
        }
    }

    int row = 0;
    hiddenLines_.clear();
    for (const RecipeLine& line : ReadRecipeLines(oldId_)) {
        const QVariant& ingredient = line.ingredientId;
        if (row == Rows) {
            hiddenLines_.append({ingredient, line.amount});
            continue;
        }
        if (ingredient.isNull() || Trim(ingredient.toString()).isEmpty()) continue;
        txtAmount[size_t(row)]->setText(DecodeText(line.amount));
        // An ingredient the file no longer holds stops the load, as its look-up did.
        line.requireIngredient();
        cmbIngredient[size_t(row)]->setEditText(CStr(line.ingredient));
        ++row;
    }

    EndLoadProgress();
    loaded_ = true;
    if (!hiddenLines_.isEmpty())
        MsgBox(QStringLiteral("This drink has %1 more recipe lines than the %2 rows shown here.\n\n"
                              "They are kept unchanged after the rows shown when you update the drink.")
                   .arg(hiddenLines_.size())
                   .arg(Rows),
               vbOKOnly, QStringLiteral("Modify Drink"));
}

void frmModifyDrink::cmdUpdate_Click() {
    if (!CheckNameGiven()) return;
    const QString name = StoredName();
    if (name != oldName_ && !CheckNameFree(name)) return;
    if (!CheckGlassChosen()) return;
    if (!CheckRows(CheckIngredientEntered)) return;
    // Text that cannot be stored is refused before any question is asked.
    if (!CheckStorableText()) return;
    if (!ConfirmDescription()) return;

    const QString glass = cmbGlass->currentText();
    const QString description = DescriptionToStore();
    const QList<Row> recipe = rows();
    const bool stored = StoreRecipe([&](QStringList& created) {
        UpdateDrink(oldId_, oldName_, name, glass, description, recipe, hiddenLines_, created);
    });
    if (!stored) return;

    if (MainWindow* main = TheMainWindow()) main->removeSelectedDrinkName();
    ListInMainWindow(name);
    // The main window shows what was stored, not the drink as it was.
    SelectDrinkInMainList(name);
    Forms::Unload(this);
}

void frmModifyDrink::cmdExit_Click() { Forms::Unload(this); }

void frmModifyDrink::SelectDrinkInMainList(const QString& DrinkName) {
    MainWindow* main = TheMainWindow();
    if (!main) return;
    const QStringList entries = main->drinkNames();
    const qsizetype at = entries.indexOf(DrinkName);
    if (at >= 0) main->showDrink(int(at));
}
