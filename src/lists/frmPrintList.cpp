/*
 * Shows a snapshot of the main window's drink names in a multi-select list and prints the chosen
 * drinks. A 500 ms timer enables the print buttons and side options only while something is
 * selected. The list print writes each selected drink into print.que through the dialog's own
 * QueueFile, replaces the file on Close, then prints it with PrintQueueFile. The card print finds
 * each name in the current main list, has the main window show that drink, and prints one card
 * from its display.
 */
#include "frmPrintList.h"

#include "DBLib.h"
#include "DialogKeys.h"
#include "Drinks.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainPrintCommands.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "Printer.h"
#include "SchemeColors.h"
#include "ui_frmPrintList.h"

#include <QStringListModel>
#include <QStyle>
#include <algorithm>

// The model is parented to the dialog, so Qt deletes it with the dialog.
frmPrintList::frmPrintList() : ui(std::make_unique<Ui::frmPrintList>()), model_(new QStringListModel(this)) {
    ui->setupUi(this);
    SetCancelButton(ui->Command3);
    // Sizable, without minimise or maximise; its own icon.
    SetUpWindow(this, {.flags = SizableDialog, .size = {5310 / 15, 3960 / 15}, .ownerIcon = false}, MainWindowWidget);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    ui->lstPrintDrinks->setModel(model_);
    ui->lstPrintDrinks->setUniformItemSizes(true);
    // Each click toggles an entry, so several drinks can be chosen without modifier keys.
    ui->lstPrintDrinks->setSelectionMode(QAbstractItemView::MultiSelection);
    ui->lstPrintDrinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UnloadOnClose(this);

    connect(ui->Command1, &QPushButton::clicked, this, Guard([this] { Command1_Click(); }));
    connect(ui->Command2, &QPushButton::clicked, this, Guard([this] { Command2_Click(); }));
    connect(ui->Command3, &QPushButton::clicked, this, Guard([this] { Command3_Click(); }));
    connect(ui->cmdPrintRegular, &QPushButton::clicked, this, Guard([this] { cmdPrintRegular_Click(); }));
    connect(ui->cmdPrintIndex, &QPushButton::clicked, this, Guard([this] { cmdPrintIndex_Click(); }));
    connect(&Timer1, &QTimer::timeout, this, Guard([this] { Timer1_Timer(); }));
    Timer1.setInterval(500);
    Timer1.start();

    // A failing load is reported and the window still opens.
    RunGuarded([this] { Form_Load(); });
}

frmPrintList::~frmPrintList() = default;

QListView* frmPrintList::lstPrintDrinks() const { return ui->lstPrintDrinks; }

QStringList frmPrintList::entries() const { return model_->stringList(); }

// Selection ranges arrive in click order and may overlap. Sorting and removing duplicates gives
// each row once, in list order.
QList<int> frmPrintList::selectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : ui->lstPrintDrinks->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void frmPrintList::Form_Load() {
    // A snapshot: the main list is sorted, so the copy is too.
    if (MainWindow* main = TheMainWindow()) model_->setStringList(main->drinkNames());
    ApplyColorScheme(this, SchemeRoles{
                               true,
                               {},
                               {ui->lstPrintDrinks},
                               {ui->Command1, ui->Command2, ui->Command3, ui->cmdPrintRegular, ui->cmdPrintIndex},
                           });
}

void frmPrintList::Command1_Click() {
    const int n = model_->rowCount();
    // An empty list has no last index to build a selection from.
    if (n == 0) return;
    ui->lstPrintDrinks->selectionModel()->select(QItemSelection(model_->index(0), model_->index(n - 1)),
                                                 QItemSelectionModel::Select);
}

void frmPrintList::Command2_Click() { ui->lstPrintDrinks->selectionModel()->clearSelection(); }

void frmPrintList::Command3_Click() { Forms::Unload(this); }

// Polled rather than driven by selection signals; the buttons can lag a change by up to one
// interval.
void frmPrintList::Timer1_Timer() {
    const bool any = ui->lstPrintDrinks->selectionModel()->hasSelection();
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdPrintIndex), static_cast<QWidget*>(ui->cmdPrintRegular),
                       static_cast<QWidget*>(ui->OptionLeftPrint), static_cast<QWidget*>(ui->OptionRightPrint)})
        w->setEnabled(any);
}

namespace {
void reportMissing(const QStringList& missing, const QString& where, const QString& consequence) {
    if (missing.isEmpty()) return;
    MsgBox(QStringLiteral("These drinks are no longer in the %1 and %2:\n\n%3")
               .arg(where, consequence, missing.join(QLatin1Char('\n'))),
           vbOKOnly, QStringLiteral("Drinks Not Found"));
}
}  // namespace

void frmPrintList::cmdPrintRegular_Click() {
    const QStringList names = entries();
    QStringList missing;
    int written = 0;
    // Resets the in-memory queue only; the file on disk stays untouched until Close.
    queue_.OpenForOutput(PrintQueuePath());
    try {
        for (int row : selectedRows()) {
            const QString& name = names.at(row);
            const DrinkReadScope read;
            const std::optional<DrinkRow> drink = ReadDrink(name);
            // The list is a snapshot: the drink may have gone since.
            if (!drink) {
                missing << name;
                continue;
            }
            // The ID goes through CLng, so a drink whose ID cannot convert throws, and the catch
            // below keeps the old file.
            const qint32 id = CLng(drink->id);
            QStringList lines;
            for (const RecipeLine& line : ReadRecipeLines(id)) {
                CLng(line.ingredientId);  // a line with no ingredient ID stops the print
                const QString ingredientName = line.hasIngredient ? line.ingredient.toString() : QString();
                lines << DecodeText(line.amount) + QLatin1Char(' ') + ingredientName;
            }
            WritePrintQueueBlock(queue_, DecodeText(drink->name), lines,
                                 DecodeText(drink->description),
                                 GetGlassTypeName(CInt(drink->glassType)));
            ++written;
        }
        if (written == 0) {
            // Nothing left to print: the old queue stays and no dialog shows.
            queue_.Discard();
            reportMissing(missing, QStringLiteral("drink database"), QStringLiteral("so nothing was printed"));
            return;
        }
        // The main window's queue must not go on appending to a file that
        // is about to be replaced: its later additions start afresh.
        if (MainWindow* main = TheMainWindow()) CloseMainPrintQueue(*main);
        // Writes the file whole. The queue is then closed, so the Close inside PrintQueueFile does
        // nothing.
        queue_.Close();
    } catch (...) {
        // Nothing half-written: the previous print.que stays as it was.
        queue_.Discard();
        throw;
    }
    // Reported after the file is written and before the printer dialog. Cancelling that dialog
    // leaves the new print.que written but unprinted.
    reportMissing(missing, QStringLiteral("drink database"), QStringLiteral("are left out"));
    PrintQueueFile(queue_);
}

// Nothing happens without a main window.
void frmPrintList::cmdPrintIndex_Click() {
    MainWindow* main = TheMainWindow();
    if (!main) return;
    // The card takes its recipe from the main window's display. A main list
    // changed since the snapshot (the window is modeless) must not put
    // another drink's recipe under this name.
    const QStringList names = entries();
    const QStringList mainNames = main->drinkNames();
    QList<QPair<QString, int>> cards;
    QStringList missing;
    for (int row : selectedRows()) {
        const QString& name = names.at(row);
        int at = row;
        // The snapshot row is tried first. For example, if "X" was row 3 in the snapshot but is
        // now at 4 in the main list, the mismatch leads to indexOf, which finds 4. A name that is
        // gone gives -1 and counts as missing.
        if (mainNames.value(at) != name) at = int(mainNames.indexOf(name));
        if (at < 0)
            missing << name;
        else
            cards.append({name, at});
    }
    if (cards.isEmpty()) {
        reportMissing(missing, QStringLiteral("main drink list"), QStringLiteral("so nothing was printed"));
        return;
    }
    Printer& printer = SystemPrinter();
    PrintRun run(printer);
    if (!ShowPrintDialog()) return;
    // The side option picks which lead-in pushes the card down the sheet.
    const int leadIn = ui->OptionLeftPrint->isChecked() ? LeftSideLeadIn : RightSideLeadIn;
    for (const auto& [name, at] : cards) {
        // Orientation and scale are set again before every card.
        SetCardOrientation(printer);
        SetCardScale(printer);
        // Must come before PrintIndexCard, which reads the recipe from the main window's display.
        main->showDrink(at);
        PrintIndexCard(printer, *main, name, leadIn);
    }
    run.Finish();
    reportMissing(missing, QStringLiteral("main drink list"), QStringLiteral("were not printed"));
}
