/*
 * Implements the shared common dialog's three Show methods and the scripted answers that can
 * replace them in tests. Each Show first checks whether the script is on: if so it records the
 * dialog in shown(), takes the next queued answer and writes it into the properties; otherwise it
 * runs the real dialog, parented to the active window, inside a ModalWait. A cancel on either path
 * leaves the properties untouched and throws only when CancelError is set. All script state is one
 * function-local static, shared by the Show methods and the CommonDialogScript functions.
 */
#include "CommonDialog.h"

#include "Colors.h"
#include "Forms.h"
#include "Printer.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>
#include <stdexcept>

namespace {
// One queued answer: text holds the file name or the printer name, color is used only for Colour
// and copies only for Printer.
struct Answer {
    enum Kind { File, Colour, Printer, Cancel } kind;
    QString text;
    quint32 color = 0;
    int copies = 1;
    QString at;  // where the test queued it
};

struct Script {
    bool on = false;
    QQueue<Answer> answers;
    QList<ShownCommonDialog> shown;
    QStringList unanswered;
};
Script& script() {
    static Script s;
    return s;
}

// Records the dialog and returns the scripted answer for it.
Answer scripted(const CommonDialog& cd, const QString& kind, Answer::Kind expected) {
    Script& s = script();
    // The record copies the properties as they stand when Show is called, so a test can check the
    // Filter and Flags its caller set.
    s.shown.append({kind, cd.Filter, cd.Flags, cd.CancelError, cd.PrinterDefault});
    // An empty queue counts as a cancel, and the dialog's kind is noted in unanswered().
    if (s.answers.isEmpty()) {
        s.unanswered.append(kind);
        return Answer{Answer::Cancel, {}, 0, 1, {}};
    }
    Answer a = s.answers.dequeue();
    // A queued cancel fits any dialog. Any other answer of the wrong kind, such as a colour queued
    // where an open dialog is shown, throws and names where it was queued.
    if (a.kind != Answer::Cancel && a.kind != expected)
        throw std::logic_error("scripted answer queued at " + a.at.toStdString() + " does not fit the " + kind.toStdString() +
                               " dialog");
    return a;
}

// Returns normally when CancelError is clear, so the callers' `return cancelled(*this)` leaves
// every property as it was.
void cancelled(const CommonDialog& cd) {
    if (cd.CancelError) throw RuntimeError(Err::Cancelled);
}

// Null when no window of the application is active; the dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

// The dialog brings its page range back whenever it updates itself (it
// offers a server-side page choice even when told not to): hide it again.
class KeepHidden : public QObject {
public:
    using QObject::QObject;
    // Never consumes the event. It only hides the widget each time that widget is shown to its
    // parent.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent)
            if (auto* w = qobject_cast<QWidget*>(watched)) w->hide();
        return false;
    }
};

// Looks the range box up by its object name and does nothing if the dialog has no such child. The
// filter is parented to the box, so it goes when the box goes.
void hidePageRange(QPrintDialog& dlg) {
    auto* range = dlg.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
    if (!range) return;
    range->hide();
    range->installEventFilter(new KeepHidden(range));
}
}  // namespace

CommonDialog& CD1() {
    static CommonDialog d;
    return d;
}

// Pairs are read two parts at a time: "Text|*.txt; *.log|All|*.*" gives "Text (*.txt *.log)" and
// "All (*.*)". A trailing description with no pattern list is dropped, and an empty filter gives
// an empty list.
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

void CommonDialog::ShowOpen() {
    if (script().on) {
        const Answer a = scripted(*this, QStringLiteral("open"), Answer::File);
        if (a.kind == Answer::Cancel) return cancelled(*this);
        FileName = a.text;
        return;
    }
    const ModalWait wait;
    QFileDialog dlg(owner());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) dlg.setNameFilters(filters);
    // Opens on the last chosen file, if there is one.
    if (!FileName.isEmpty()) dlg.selectFile(FileName);
    // An accept that comes back with no selected file is treated as a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return cancelled(*this);
    FileName = dlg.selectedFiles().first();
}

void CommonDialog::ShowColor() {
    if (script().on) {
        const Answer a = scripted(*this, QStringLiteral("color"), Answer::Colour);
        if (a.kind == Answer::Cancel) return cancelled(*this);
        // Only the low 24 bits are kept, so 0x01FF0000 becomes 0xFF0000.
        Color = a.color & 0xFFFFFF;
        return;
    }
    const ModalWait wait;
    QColorDialog dlg(ColorFromRgb(Color), owner());
    if (dlg.exec() != QDialog::Accepted) return cancelled(*this);
    Color = RgbFromColor(dlg.selectedColor());
}

void CommonDialog::ShowPrinter() {
    if (script().on) {
        const Answer a = scripted(*this, QStringLiteral("printer"), Answer::Printer);
        if (a.kind == Answer::Cancel) return cancelled(*this);
        Copies = a.copies;
        PrinterName = a.text;
        return;
    }
    // The dialog sets up the program's printer, which the print commands
    // then paint on: the printer chosen stays the default for the session.
    const ModalWait wait;
    // An empty PrinterName keeps whatever printer the shared printer already has.
    QPrinter& printer = SystemQPrinter();
    if (!PrinterName.isEmpty()) printer.setPrinterName(PrinterName);
    // Copies of zero or less ask for one copy.
    printer.setCopyCount(Copies > 0 ? Copies : 1);
    QPrintDialog dlg(&printer, owner());
    QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
    if (Flags & PrinterFlags::NoSelection) options &= ~QAbstractPrintDialog::PrintSelection;
    if (Flags & PrinterFlags::NoPageNums) options &= ~QAbstractPrintDialog::PrintPageRange;
    // The print-to-file flags are kept but not applied: here the file choice
    // is the "Print to File (PDF)" printer, and a machine without a printer
    // has nothing else to print on.
    options |= QAbstractPrintDialog::PrintToFile;
    dlg.setOptions(options);
    // All pages are set so that a range chosen in an earlier dialog does not carry over while the
    // range box is hidden.
    if (Flags & PrinterFlags::NoPageNums) {
        printer.setPrintRange(QPrinter::AllPages);
        hidePageRange(dlg);
    }
    if (dlg.exec() != QDialog::Accepted) return cancelled(*this);
    // Read back before the copy count on the printer is reset to 1 below.
    Copies = printer.copyCount();
    PrinterName = printer.printerName();
    // Copies are the caller's to make, one document each.
    printer.setCopyCount(1);
}

namespace CommonDialogScript {
// Clears the queue, the records and CD1's properties, so nothing left by an earlier test leaks in.
void install() {
    script().on = true;
    script().answers.clear();
    script().shown.clear();
    script().unanswered.clear();
    CD1() = CommonDialog{};
}
// Keeps shown() and unanswered() so a test can still inspect them after uninstalling.
void uninstall() {
    script().on = false;
    script().answers.clear();
}
bool installed() { return script().on; }
void queueFileName(const QString& fileName, const char* file, int line) {
    script().answers.enqueue({Answer::File, fileName, 0, 1, ScriptedAt(file, line)});
}
void queueColor(quint32 rgb, const char* file, int line) {
    script().answers.enqueue({Answer::Colour, {}, rgb, 1, ScriptedAt(file, line)});
}
void queuePrinter(int copies, const QString& printerName, const char* file, int line) {
    script().answers.enqueue({Answer::Printer, printerName, 0, copies, ScriptedAt(file, line)});
}
void queueCancel(const char* file, int line) {
    script().answers.enqueue({Answer::Cancel, {}, 0, 1, ScriptedAt(file, line)});
}
QList<ShownCommonDialog>& shown() { return script().shown; }
QStringList& unanswered() { return script().unanswered; }
QStringList unused() {
    QStringList out;
    for (const Answer& a : script().answers) {
        QString what;
        switch (a.kind) {
        case Answer::File: what = QStringLiteral("file name \"%1\"").arg(a.text); break;
        // The colour is written as six zero-padded hex digits: 0xFF becomes "0000ff".
        case Answer::Colour: what = QStringLiteral("colour %1").arg(a.color, 6, 16, QLatin1Char('0')); break;
        case Answer::Printer: what = QStringLiteral("printer \"%1\", %2 copies").arg(a.text).arg(a.copies); break;
        case Answer::Cancel: what = QStringLiteral("cancel"); break;
        }
        out << what + QStringLiteral(" (queued at %1)").arg(a.at);
    }
    return out;
}
}  // namespace CommonDialogScript
