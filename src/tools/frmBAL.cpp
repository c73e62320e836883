/*
 * The blood-alcohol dialog. It reads weight, drinks and hours as typed whole numbers and the sex
 * from the combo box, then passes them to BloodAlcoholLevel and shows the level and its effect.
 * Moving the scroll bar writes its value into the weight box. Unreadable input, zero water and
 * overflow each end in a message box; the first two also put focus on the box to retype.
 */
#include "frmBAL.h"

#include "BloodAlcohol.h"
#include "ComboChoice.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "ui_frmBAL.h"


namespace {
// One title shared by every input message on this dialog.
const QString InvalidInput = QStringLiteral("Invalid Input");
}

frmBAL::frmBAL() : ui(std::make_unique<Ui::frmBAL>()) {
    ui->setupUi(this);
    // Fixed in size but, unlike the other tools, it can be minimised.
    SetUpWindow(this, {.flags = FixedDialog | Qt::WindowMinimizeButtonHint, .size = {4410 / 15, 4620 / 15}},
                MainWindowWidget);
    UnloadOnClose(this);

    connect(ui->VScroll1, &QScrollBar::valueChanged, this, Guard([this] { VScroll1_Change(); }));
    connect(ui->cmdCalculate, &QPushButton::clicked, this, Guard([this] { cmdCalculate_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmBAL::~frmBAL() = default;

void frmBAL::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{
                               .titles = {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6,
                                          ui->Label7, ui->lblDescription},
                               .boxes = {ui->txtBAL, ui->txtDrinks, ui->txtHours, ui->txtWeight, ui->cmbSex},
                               .buttons = {ui->cmdCalculate},
                           });
}

// The bar steps from its own value: a weight typed meanwhile is replaced.
void frmBAL::VScroll1_Change() { ui->txtWeight->setText(QString::number(ui->VScroll1->value())); }

void frmBAL::cmdCalculate_Click() {
    const int sex = ChosenItem(ui->cmbSex);
    // Only an item whose text is exactly "Male" uses the male ratio; no choice or any other item
    // uses the female one.
    const bool male = sex >= 0 && ui->cmbSex->itemText(sex) == QLatin1String("Male");

    const std::optional<qint32> weight = ReadWholeNumber(ui->txtWeight->text());
    const std::optional<qint32> drinks = ReadWholeNumber(ui->txtDrinks->text());
    const std::optional<qint32> hours = ReadWholeNumber(ui->txtHours->text());
    if (!weight || !drinks || !hours) {
        MsgBox(QStringLiteral("Please enter numbers for the weight, the number of drinks and the hours since the "
                              "first drink."),
               vbOKOnly, InvalidInput);
        // Focus goes to the first unreadable box, checked in the order weight, drinks, hours, with
        // its text selected for retyping.
        QLineEdit* wrong = !weight ? ui->txtWeight : !drinks ? ui->txtDrinks : ui->txtHours;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }

    const BloodAlcohol result = BloodAlcoholLevel(*weight, *drinks, *hours, male);
    // Weights of "0", "0.4" and "0.5" all read as 0 (0.5 rounds to the even 0) and land here.
    if (result.status == BloodAlcohol::ZeroWeight) {
        MsgBox(QStringLiteral("The weight can not be 0. Please enter the body weight in pounds."), vbOKOnly,
               InvalidInput);
        ui->txtWeight->setFocus();
        ui->txtWeight->selectAll();
        return;
    }
    if (result.status == BloodAlcohol::Overflow) {
        MsgBox(QStringLiteral("These numbers are too large to calculate with. Please enter smaller numbers."),
               vbOKOnly, InvalidInput);
        return;
    }
    // A negative level shows as "0.0000", while the effect still uses the raw level, which falls
    // below 200 and reads as sober.
    ui->txtBAL->setText(result.level < 0 ? QStringLiteral("0.0000") : FixedText(result.level));
    ui->lblDescription->setText(BloodAlcoholEffect(result.level));
}

