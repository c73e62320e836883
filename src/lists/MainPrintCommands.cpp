#include "MainPrintCommands.h"

#include "Lib.h"
#include "MainWindow.h"
#include "Printer.h"
#include "Printing.h"

#include <QWidget>

namespace {
// The main window's open print queue lives and dies with that window, so a
// main window loaded afresh starts with the queue closed.
class MainQueue : public QObject {
public:
    explicit MainQueue(QObject* owner) : QObject(owner) { setObjectName(Name); }
    static constexpr const char* Name = "mainPrintQueue";
    QueueFile file;
};

QueueFile& queueOf(MainWindow& main) {
    QWidget* owner = main.widget();
    auto* held = static_cast<MainQueue*>(owner->findChild<QObject*>(MainQueue::Name, Qt::FindDirectChildrenOnly));
    if (!held) held = new MainQueue(owner);
    return held->file;
}
}  // namespace

void mnuAddPrint_Click(MainWindow& main) {
    const QString path = PrintQueuePath();
    const ShownRecipe shown = main.shownRecipe();
    if (Trim(shown.name).isEmpty()) return;
    QueueFile& queue = queueOf(main);
    // The item is hidden, and a hidden item never reads as enabled: the
    // queue's own state tells whether it is open.
    if (!main.printQueueOpen() || !queue.isOpen()) queue.OpenForOutput(path);
    WritePrintQueueBlock(queue, shown.name, shown.ingredients, shown.description, shown.glassType);
    try {
        queue.Save();
    } catch (...) {
        // The file keeps what it held; a queue that never reached it stays
        // closed, so the next addition empties the file as a first one does.
        if (!main.printQueueOpen()) queue.Discard();
        throw;
    }
    main.setPrintQueueOpen(true);
}

void mnuClearQueue_Click(MainWindow& main) {
    main.setPrintQueueOpen(false);
    queueOf(main).Close();
}

void CloseMainPrintQueue(MainWindow& main) {
    if (main.printQueueOpen()) mnuClearQueue_Click(main);
}

void mnuPrintIndex_Click(MainWindow& main) {
    Printer& printer = SystemPrinter();
    PrintRun run(printer);
    SetCardOrientation(printer);
    const bool chosen = ShowPrintDialog();
    SetCardScale(printer);
    const QString name = main.shownRecipe().name;
    if (!chosen || Trim(name).isEmpty()) return;
    PrintIndexCard(printer, main, name, LeftSideLeadIn);
    run.Finish();
}
