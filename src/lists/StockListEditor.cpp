/*
 * Runs the two-list dialog that edits one ingredient set, with Kind supplying the captions, the
 * size and which side is printed. The constructor wires each button through Guard and then runs
 * Form_Load, which fills the right list with the ingredients in the set and the left with the
 * rest. Add and Remove move the selected entry between the lists and tell the subclass through
 * listsChanged. Nothing is stored until Save hands the right list to the subclass's store and
 * unloads the window.
 */
#include "StockListEditor.h"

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

// onList true collects the ingredients inside the edited set, false those outside it.
void StockListEditor::fill(ListBox* list, bool onList) {
    ReadIngredientList(kind_.list, onList, [list](const QString& name) { list->AddItem(name); });
}

void StockListEditor::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{
                               false,
                               {ui->Label1, ui->Label2},
                               {ui->lstList, ui->lstStock},
                               {ui->cmdAdd, ui->cmdRemove, ui->cmdSave, ui->cmdCancel, ui->cmdClearList,
                                ui->cmdPrintList, ui->cmdMoveToCurrentStock},
                           });
    fill(ui->lstStock, true);
    fill(ui->lstList, false);
    // A first entry is selected so that Add and Remove work before any click, since move does
    // nothing without a selection.
    if (ui->lstList->ListCount() > 0) ui->lstList->setListIndex(0);
    if (ui->lstStock->ListCount() > 0) ui->lstStock->setListIndex(0);
}

// With no selection, or a blank name, nothing moves and listsChanged is not called. When the
// target has no selection, its ListIndex of -1 places the name at index 0.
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

// If store throws, Unload is not reached and the window stays open with its lists.
void StockListEditor::cmdSave_Click() {
    store(ui->lstStock->items());
    Forms::Unload(this);
}

void StockListEditor::cmdCancel_Click() { Forms::Unload(this); }

// Every ingredient lands on the left, so the set shows empty. The stored set changes only when
// Save follows.
void StockListEditor::cmdClearList_Click() {
    ui->lstList->Clear();
    ui->lstStock->Clear();
    ReadEveryIngredientName([this](const QString& name) { ui->lstList->AddItem(name); });
    listsChanged();
}

// Prints the lists as shown, unsaved moves included, and prints nothing when the dialog is
// cancelled. printsLeftList picks which list goes out under the title at column 3.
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

