#include "frmConversionCalc.h"

#include "ComboChoice.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "VolumeUnits.h"
#include "ui_frmConversionCalc.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
constexpr int Milliliter = 21;
constexpr int Ounce = 4;

// The longest result five typed characters can give: 99999 Gallon to
// Milliliter, nine digits before the point and three after it.
constexpr int ResultDigits = 12;
constexpr int AmountDigits = 5;

// The width a box needs to show a number of so many digits whole in its font.
int NumberBoxWidth(const QLineEdit* box, int digits, bool point) {
    const QFontMetrics fm(box->font());
    QChar widest = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
    QString number(digits, widest);
    if (point) number += QLatin1Char('.');
    // The box keeps a margin of 2 on either side of its text and room for the cursor.
    const QMargins margins = box->textMargins();
    const int text = fm.horizontalAdvance(number) + 2 * 2 + 1 + margins.left() + margins.right();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, fm.height()), box).width();
}
}  // namespace

frmConversionCalc::frmConversionCalc() : ui(std::make_unique<Ui::frmConversionCalc>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.flags = FixedDialog, .size = {5715 / 15, 1290 / 15}}, MainWindowWidget);
    QFont large = ui->Label1->font();
    large.setPointSizeF(13.5);
    ui->Label1->setFont(large);
    // The boxes are as wide as their longest numbers, so that the result
    // shows whole beside two unit lists that show their longest unit.
    ui->txtIn->setFixedWidth(NumberBoxWidth(ui->txtIn, AmountDigits, false));
    ui->txtOut->setFixedWidth(NumberBoxWidth(ui->txtOut, ResultDigits, true));
    ui->Label1->setFixedWidth(ui->Label1->fontMetrics().horizontalAdvance(ui->Label1->text()));
    // Both lists hold the units in table order: a unit is its place.
    for (const VolumeUnit& unit : VolumeUnits()) {
        ui->cmbIn->addItem(unit.name);
        ui->cmbOut->addItem(unit.name);
    }
    UnloadOnClose(this);

    connect(ui->cmdConvert, &QPushButton::clicked, this, Guard([this] { cmdConvert_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmConversionCalc::~frmConversionCalc() = default;

void frmConversionCalc::Form_Load() {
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
    // Should a font still be too wide, the start of the number shows.
    ui->txtOut->setCursorPosition(0);
}

