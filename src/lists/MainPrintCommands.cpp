#include "MainPrintCommands.h"

#include "Lib.h"
#include "ListBox.h"
#include "Printer.h"
#include "Printing.h"
#include "frmMain.h"
#include "ui_frmMain.h"

#include <QPointer>

namespace {
// The main window's open print queue (its file number is intNumberQueue).
QueueFile& queueOf(frmMain& main) {
    static QPointer<frmMain> owner;
    static QueueFile queue;
    if (owner != &main) {
        // A main window loaded afresh starts with the queue closed.
        queue.Discard();
        owner = &main;
    }
    return queue;
}

void setQueueOpen(frmMain& main, bool open) {
    main.controls().mnuClearQueue->setEnabled(open);
    main.intNumberQueue = open ? 1 : 0;
}
}  // namespace

void mnuAddPrint_Click(frmMain& main) {
    const QString path = PrintQueuePath();
    if (Trim(main.lblDrinkText()).isEmpty()) return;
    QueueFile& queue = queueOf(main);
    // The item is hidden, and a hidden item never reads as enabled: the
    // queue's own state tells whether it is open.
    if (main.intNumberQueue == 0 || !queue.isOpen()) queue.OpenForOutput(path);
    WritePrintQueueBlock(queue, main.lblDrinkText(), main.lstIngredients()->items(), main.lblDescriptionText(),
                         main.lblGlassTypeText());
    try {
        queue.Save();
    } catch (...) {
        // The file keeps what it held; a queue that never reached it stays
        // closed, so the next addition empties the file as a first one does.
        if (main.intNumberQueue == 0) queue.Discard();
        throw;
    }
    setQueueOpen(main, true);
}

void mnuClearQueue_Click(frmMain& main) {
    setQueueOpen(main, false);
    queueOf(main).Close();
}

void CloseMainPrintQueue(frmMain& main) {
    if (main.intNumberQueue != 0) mnuClearQueue_Click(main);
}

void mnuPrintIndex_Click(frmMain& main) {
    Printer& printer = SystemPrinter();
    PrintRun run(printer);
    SetCardOrientation(printer);
    const bool chosen = ShowPrintDialog();
    SetCardScale(printer);
    if (!chosen || Trim(main.lblDrinkText()).isEmpty()) return;
    PrintIndexCard(printer, main, main.lblDrinkText(), LeftSideLeadIn);
    run.Finish();
}
