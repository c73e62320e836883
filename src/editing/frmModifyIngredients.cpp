#include "frmModifyIngredients.h"

#include "Drinks.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Ingredients.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "Skip.h"
#include "VisibleText.h"
#include "ui_frmModifyIngredients.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <algorithm>
#include <vector>

namespace {
constexpr int NameColumn = 0;
constexpr int FlagColumn = 1;
constexpr int IdColumn = 2;
}  // namespace

frmModifyIngredients::frmModifyIngredients() : ui(std::make_unique<Ui::frmModifyIngredients>()) {
    ui->setupUi(this);
    SetUpWindow(this,
                {.flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint,
                 .size = {8580 / 15, 4770 / 15}},
                MainWindowWidget);
    UnloadOnClose(this);
    ui->txtID->setVisible(false);

    QTableWidget* grid = ui->MSFlexGrid1;
    // Tab leaves the grid along the window's tab order (the arrow keys move
    // between cells): the row editor, Update and Delete must be reachable
    // from the keyboard, and the window has no cancel button to leave by.
    grid->setTabKeyNavigation(false);
    connect(grid, &QTableWidget::cellClicked, this, Guard([this] { MSFlexGrid1_Click(); }));
    connect(grid, &QTableWidget::currentCellChanged, this, Guard([this] { MSFlexGrid1_SelChange(); }));
    connect(ui->CommandUpdate, &QPushButton::clicked, this, Guard([this] { CommandUpdate_Click(); }));
    connect(ui->CommandDelete, &QPushButton::clicked, this, Guard([this] { CommandDelete_Click(); }));

    RunGuarded([this] { Form_Load(); });
}

frmModifyIngredients::~frmModifyIngredients() = default;

QString frmModifyIngredients::BoolToYesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

bool frmModifyIngredients::YesNoToBool(const QString& text) { return text == QLatin1String("Yes"); }

void frmModifyIngredients::Form_Load() {
    LoadIngredientsGrid();
    ui->LabelInstructions->setText(
        QStringLiteral("In order to delete an ingredient it can not exist in any existing drink recipe.\n\n"
                       "Tip: Use Find (CTRL+F) feature to find drinks that contain a particular ingredient."));
}

void frmModifyIngredients::LoadIngredientsGrid() {
    SchemeRoles roles;
    roles.titles = {ui->lblNonAlcoholic, ui->Label1};
    roles.boxes = {ui->ComboNonAlcoholic};
    // The combo ends with the button colour, as the buttons do.
    roles.buttons = {ui->ComboNonAlcoholic, ui->CommandUpdate, ui->CommandDelete};
    ApplyColorScheme(this, roles);

    QTableWidget* grid = ui->MSFlexGrid1;
    SkipOnFailure([&] {
        grid->setColumnCount(3);
        grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Non-Alcoholic"), QStringLiteral("ID")});
        grid->setColumnWidth(NameColumn, 3500 / 15);
        // Wide enough for its title in any font.
        grid->setColumnWidth(FlagColumn, std::max(1200 / 15, grid->horizontalHeader()->sectionSizeHint(FlagColumn)));
        grid->setMinimumWidth(grid->columnWidth(NameColumn) + grid->columnWidth(FlagColumn) +
                              grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
        // The ID is kept in the row but not shown.
        grid->setColumnHidden(IdColumn, true);
        // A wider window gives its room to the names: the editor beside the
        // grid keeps the width it has in the window's first size.
        grid->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        ui->outerLayout->setStretchFactor(grid, 1);
        const QMargins margins = ui->outerLayout->contentsMargins();
        const int editorWidth =
            8580 / 15 - margins.left() - margins.right() - ui->outerLayout->spacing() - grid->minimumWidth();
        for (QLabel* wrapped : {ui->lblIngredient, ui->LabelInstructions}) wrapped->setFixedWidth(editorWidth);
    });

    MainWindow* main = TheMainWindow();
    QProgressBar* bar = main ? main->progressBar() : nullptr;
    SkipOnFailure([&] {
        if (!bar) return;
        bar->setVisible(true);
        bar->setMaximum(int(CountRecords(QStringLiteral("Ingredients"), QString()) + 2));
    });

    struct Line {
        QString name, flag, id;
    };
    std::vector<Line> lines;
    SkipOnFailure([&] {
        ReadIngredients([&](const IngredientRow& row) {
            Line line;
            // A value that cannot be read leaves its cell empty.
            line.name = row.name.toString();
            SkipOnFailure([&] { line.flag = BoolToYesNo(CBool(row.nonAlcohol)); });
            SkipOnFailure([&] { line.id = CStr(row.id); });
            lines.push_back(std::move(line));
        });
    });

    // The names in the order of every other list of them (accents beside
    // their plain letters), whatever order the engine's collation gives.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return LessNoCase(a.name, b.name); });

    // All rows at once: one row at a time would lay the grid out again for each.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(lines.size()));
    int r = 1;
    for (const Line& line : lines) {
        const int row = r - 1;
        grid->setItem(row, NameColumn, new QTableWidgetItem(line.name));
        grid->setItem(row, FlagColumn, new QTableWidgetItem(line.flag));
        grid->setItem(row, IdColumn, new QTableWidgetItem(line.id));
        r = r + 1;
        if (bar) bar->setValue(r);
    }
    grid->setUpdatesEnabled(true);
    grid->setCurrentCell(-1, -1);
    if (bar) bar->setVisible(false);
}

void frmModifyIngredients::MSFlexGrid1_Click() { showSelectedRow(); }

void frmModifyIngredients::MSFlexGrid1_SelChange() { showSelectedRow(); }

void frmModifyIngredients::showSelectedRow() {
    QTableWidget* grid = ui->MSFlexGrid1;
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) return;
    const auto text = [&](int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    };
    ShowIngredientRow(CLng(text(IdColumn)), text(NameColumn), text(FlagColumn));
}

void frmModifyIngredients::ShowIngredientRow(qint32 ID, const QString& Name, const QString& YesNo) {
    shownRow_ = ui->MSFlexGrid1->currentRow();
    ui->txtID->setText(QString::number(ID));
    ui->lblIngredient->setText(VisibleText(Name));
    ui->ComboNonAlcoholic->setCurrentIndex(YesNoToBool(YesNo) ? 1 : 0);
    UpdateDeleteButton(ID);
}

void frmModifyIngredients::UpdateDeleteButton(qint32 ID) {
    ui->CommandDelete->setEnabled(!IngredientInUse(ID));
}

void frmModifyIngredients::CommandUpdate_Click() {
    // Nothing is addressed until a row has been chosen.
    if (ui->txtID->text().isEmpty() || shownRow_ < 0) return;
    QComboBox* combo = ui->ComboNonAlcoholic;
    const QString chosen = combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
    const bool flag = YesNoToBool(chosen);
    SetIngredientNonAlcoholic(CLng(ui->txtID->text()), flag);
    if (QTableWidgetItem* item = ui->MSFlexGrid1->item(shownRow_, FlagColumn)) item->setText(chosen);
}

void frmModifyIngredients::CommandDelete_Click() {
    if (ui->txtID->text().isEmpty() || shownRow_ < 0) return;
    if (!DeleteUnusedIngredient(CLng(ui->txtID->text()))) {
        // A recipe line took it since it was selected (another program).
        ui->CommandDelete->setEnabled(false);
        MsgBox(QStringLiteral("%1 cannot be deleted: a drink recipe uses it now.\n\n"
                              "Use Find (CTRL+F) to find the drinks that contain it.")
                   .arg(ui->lblIngredient->text()),
               vbOKOnly, QStringLiteral("Ingredient In Use"));
        return;
    }
    const int removed = shownRow_;
    clearRowEditor();
    // The row that takes its place (if any) becomes the one shown.
    ui->MSFlexGrid1->removeRow(removed);
    showSelectedRow();
}

void frmModifyIngredients::clearRowEditor() {
    shownRow_ = -1;
    ui->txtID->clear();
    ui->lblIngredient->clear();
    ui->CommandDelete->setEnabled(false);
}

