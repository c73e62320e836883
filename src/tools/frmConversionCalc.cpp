#include "frmConversionCalc.h"

#include "ComboChoice.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "VolumeUnits.h"
#include "frmMain.h"
#include "ui_frmConversionCalc.h"


namespace {
constexpr int Milliliter = 21;
constexpr int Ounce = 4;
}  // namespace

frmConversionCalc::frmConversionCalc() : ui(std::make_unique<Ui::frmConversionCalc>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(5715 / 15, 1290 / 15);
    QFont large = ui->Label1->font();
    large.setPointSizeF(13.5);
    ui->Label1->setFont(large);
    // Both lists hold the units in table order: a unit is its place.
    for (const VolumeUnit& unit : VolumeUnits()) {
        ui->cmbIn->addItem(unit.name);
        ui->cmbOut->addItem(unit.name);
    }
    UnloadOnClose(this);
    CenterOnOwnerWhenShown(this, [] { return MainForm(); });

    connect(ui->cmdConvert, &QPushButton::clicked, this, Guard([this] { cmdConvert_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmConversionCalc::~frmConversionCalc() = default;

void frmConversionCalc::Form_Load() {
    if (frmMain* main = MainForm()) setWindowIcon(main->windowIcon());
    ui->cmbIn->setCurrentIndex(Milliliter);
    ui->cmbOut->setCurrentIndex(Ounce);
    ui->txtIn->setText(QStringLiteral("750"));
    ApplyColorScheme(this, SchemeRoles{
                               .titles = {},
                               .boxes = {ui->txtIn, ui->txtOut, ui->cmbIn, ui->cmbOut},
                               .buttons = {ui->cmdConvert},
                           });
}

void frmConversionCalc::cmdConvert_Click() {
    const QString amount = ui->txtIn->text();
    for (QChar c : amount) {
        if (!IsAmountCharacter(c)) {
            MsgBox(QStringLiteral("Non-numeric character entered"), vbOKCancel, QStringLiteral("Invalid Input"));
            ui->txtIn->clear();
            ui->txtIn->setFocus();
            return;
        }
    }
    const int from = ChosenItem(ui->cmbIn);
    const int to = ChosenItem(ui->cmbOut);
    if (from < 0 || to < 0 || amount.isEmpty()) return;

    const std::optional<QString> result = ConvertVolume(amount, from, to);
    if (!result) {
        MsgBox(QStringLiteral("The amount is not a number. Enter digits with at most one decimal point."), vbOKOnly,
               QStringLiteral("Invalid Input"));
        ui->txtIn->setFocus();
        ui->txtIn->selectAll();
        return;
    }
    ui->txtOut->setText(*result);
}

