#pragma once
#include "ScriptedAt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The shared common dialog: one object whose properties the callers set
// before showing a file-open, colour or printer dialog and read afterwards.
// With CancelError set, a cancelled dialog throws RuntimeError 32755;
// without it, a cancel leaves the properties as they were.
class CommonDialog {
public:
    bool CancelError = false;
    qint32 Flags = 0;
    // "Description|*.a;*.b|Other|*.c": description and pattern list pairs.
    QString Filter;
    QString FileName;
    quint32 Color = 0;  // RGB, red in the low byte
    bool PrinterDefault = true;
    int Copies = 1;
    QString PrinterName;  // the printer chosen in the last printer dialog

    void ShowOpen();
    void ShowColor();
    void ShowPrinter();
};

CommonDialog& CD1();

// Printer dialog flags the callers use.
namespace PrinterFlags {
constexpr qint32 NoSelection = 0x4;
constexpr qint32 NoPageNums = 0x8;
constexpr qint32 DisablePrintToFile = 0x80000;
constexpr qint32 HidePrintToFile = 0x100000;
}  // namespace PrinterFlags

// The filter in the dialog's own form: "Description (*.a *.b)" per pair.
QStringList NameFilters(const QString& filter);

struct ShownCommonDialog {
    QString kind;  // "open", "color" or "printer"
    QString filter;
    qint32 flags;
    bool cancelError;
    bool printerDefault;
};

// Scripted answers for tests: while installed no dialog is shown; each Show
// is recorded and answered from the queue in order. A dialog that finds no
// answer is cancelled and kept in unanswered(): a test that means a cancel
// queues one, and expects unanswered() to stay empty and every answer to be
// used. Installing also puts CD1's properties back to their defaults.
namespace CommonDialogScript {
void install();
void uninstall();
bool installed();
void queueFileName(const QString& fileName, POURWISE_SCRIPTED_AT);
void queueColor(quint32 rgb, POURWISE_SCRIPTED_AT);
void queuePrinter(int copies, const QString& printerName = QStringLiteral("Test Printer"), POURWISE_SCRIPTED_AT);
void queueCancel(POURWISE_SCRIPTED_AT);
QList<ShownCommonDialog>& shown();
// The kinds of the dialogs shown without an answer ("open", "color", "printer").
QStringList& unanswered();
// Answers still queued, each named with where it was queued.
QStringList unused();
}  // namespace CommonDialogScript
