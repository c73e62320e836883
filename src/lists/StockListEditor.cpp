#include "StockListEditor.h"

#include "DBLib.h"
#include "DialogKeys.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Printer.h"
#include "Printing.h"
#include "SchemeColors.h"
#include "ui_StockListEditor.h"


StockListEditor::StockListEditor(const Kind& kind) : ui(std::make_unique<Ui::StockListEditor>()), kind_(kind) {
    ui->setupUi(this);
    SetCancelButton(ui->cmdCancel);
    SetUpWindow(this, {.flags = kind.fixedSize ? FixedDialog : SizableDialog, .size = kind.clientSize},
                MainWindowWidget);
    setWindowTitle(kind.caption);
    ui->Label2->setText(kind.rightTitle);
    ui->cmdPrintList->setText(kind.printButton);
    ui->lstList->setSorted(true);
    ui->lstStock->setSorted(true);
    UnloadOnClose(this);

    connect(ui->cmdAdd, &QPushButton::clicked, this, Guard([this] { cmdAdd_Click(); }));
    connect(ui->lstList, &QAbstractItemView::doubleClicked, this, Guard([this] { lstList_DblClick(); }));
    connect(ui->cmdRemove, &QPushButton::clicked, this, Guard([this] { cmdRemove_Click(); }));
    connect(ui->lstStock, &QAbstractItemView::doubleClicked, this, Guard([this] { lstStock_DblClick(); }));
    connect(ui->cmdSave, &QPushButton::clicked, this, Guard([this] { cmdSave_Click(); }));
    connect(ui->cmdCancel, &QPushButton::clicked, this, Guard([this] { cmdCancel_Click(); }));
    connect(ui->cmdClearList, &QPushButton::clicked, this, Guard([this] { cmdClearList_Click(); }));
    connect(ui->cmdPrintList, &QPushButton::clicked, this, Guard([this] { cmdPrintList_Click(); }));
    connect(ui->cmdMoveToCurrentStock, &QPushButton::clicked, this, Guard([this] { cmdMoveToCurrentStock_Click(); }));

    // A failing load is reported and the window still opens.
    RunGuarded([this] { Form_Load(); });
}

StockListEditor::~StockListEditor() = default;

ListBox* StockListEditor::lstList() const { return ui->lstList; }
ListBox* StockListEditor::lstStock() const { return ui->lstStock; }

void StockListEditor::fill(ListBox* list, const QString& sql) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) list->AddItem(rs->field(QStringLiteral("Ingredient")).toString());
    rs->close();
}

void StockListEditor::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{
                               false,
                               {ui->Label1, ui->Label2},
                               {ui->lstList, ui->lstStock},
                               {ui->cmdAdd, ui->cmdRemove, ui->cmdSave, ui->cmdCancel, ui->cmdClearList,
                                ui->cmdPrintList, ui->cmdMoveToCurrentStock},
                           });
    const QString select = QStringLiteral("SELECT %1 FROM Ingredients WHERE %2 = %3 ORDER BY Ingredient");
    fill(ui->lstStock, select.arg(kind_.loadColumns, kind_.column, QStringLiteral("1")));
    fill(ui->lstList, select.arg(kind_.loadColumns, kind_.column, QStringLiteral("0")));
    if (ui->lstList->ListCount() > 0) ui->lstList->setListIndex(0);
    if (ui->lstStock->ListCount() > 0) ui->lstStock->setListIndex(0);
}

void StockListEditor::move(ListBox* from, ListBox* to, bool belowSelection) {
    const int at = from->ListIndex();
    if (at < 0) return;
    const QString name = from->List(at);
    if (Trim(name).isEmpty()) return;
    // Into the set just below the selected entry, even where that breaks the
    // order; out of it at the sorted place.
    if (belowSelection)
        to->AddItem(name, to->ListIndex() + 1);
    else
        to->AddItem(name);
    from->RemoveItem(at);
    listsChanged();
}

void StockListEditor::cmdAdd_Click() { move(ui->lstList, ui->lstStock, true); }

void StockListEditor::cmdRemove_Click() { move(ui->lstStock, ui->lstList, false); }

void StockListEditor::cmdSave_Click() {
    // Stored whole or not at all.
    Transaction tx(DrinkDatabase);
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 0").arg(kind_.column));
    const QString mark = QStringLiteral("UPDATE Ingredients SET %1 = 1 WHERE Ingredient = ?").arg(kind_.column);
    for (const QString& name : ui->lstStock->items()) ExecuteSQL(mark, {name});
    afterSave();
    tx.commit();
    Forms::Unload(this);
}

void StockListEditor::cmdCancel_Click() { Forms::Unload(this); }

void StockListEditor::cmdClearList_Click() {
    ui->lstList->Clear();
    ui->lstStock->Clear();
    fill(ui->lstList, QStringLiteral("SELECT Ingredient FROM Ingredients"));
    listsChanged();
}

void StockListEditor::cmdPrintList_Click() {
    if (!ShowPrintDialog()) return;
    const QStringList entries = (kind_.printsLeftList ? ui->lstList : ui->lstStock)->items();
    Printer& printer = SystemPrinter();
    PrintRun run(printer);
    printer.EndLine();
    printer.PrintLine(3, kind_.printTitle);
    for (const QString& entry : entries) printer.PrintLine(6, entry);
    printer.EndDoc();
    run.Finish();
}

