/*
 * Builds the print list print.que and prints it, and lays out drinks on index cards. A QueueFile
 * collects text in memory in the Western code page and counts columns; WritePrintQueueBlock and
 * WritePrintQueueText lay out one drink in it, and Save replaces the file whole. PrintQueueFile
 * shows the printer dialog, closes the caller's queue so that unsaved text reaches the file, then
 * reads the file back for each copy and sends it out as its own document. BreakCardText and
 * PrintIndexCard instead print straight from the recipe the main window shows.
 */
#include "Printing.h"

#include "CodePage.h"
#include "CommonDialog.h"
#include "ListBox.h"
#include "Printer.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "WholeFile.h"
#include "MainWindow.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
// Longest piece of directions text on one line of print.que.
constexpr int WrapWidth = 70;
// A card line may end only at a blank lying more than this many characters past the line's start.
constexpr int CardBreak = 75;
}  // namespace

QString PrintQueuePath() { return ProgramFile(QStringLiteral("print.que")); }

QueueFile::QueueFile() = default;
QueueFile::~QueueFile() = default;

// Nothing is written here: saved_ = -1 makes the next Close save even an empty text, so opening
// and closing with nothing written still empties the file.
void QueueFile::OpenForOutput(const QString& path) {
    path_ = path;
    text_.clear();
    saved_ = -1;
    open_ = true;
    column_ = 1;
}

bool QueueFile::isOpen() const { return open_; }

// Columns count from 1, and n below 1 counts as 1. When the column is already past n, a new line
// is begun first; for example, at column 10, Tab(5) ends the line and then pads four blanks to
// reach column 5. At exactly column n nothing is written.
void QueueFile::Tab(int n) {
    if (n < 1) n = 1;
    if (column_ > n) EndLine();
    if (column_ < n) {
        text_.append(QByteArray(n - column_, ' '));
        column_ = n;
    }
}

// The column advances by the text's character count, not by the bytes the code page gives.
void QueueFile::Print(const QString& text) {
    text_.append(CodePage::fromUnicode(text));
    column_ += int(text.size());
}

void QueueFile::EndLine() {
    text_.append("\r\n");
    column_ = 1;
}

void QueueFile::PrintLine(int tab, const QString& text) {
    Tab(tab);
    Print(text);
    EndLine();
}

// On failure the text falls back to what the file already holds (none if it was never saved), so a
// later Close does not retry the dropped text.
void QueueFile::Save() {
    if (!open_) return;
    const QString why = WriteWholeFile(path_, text_);
    if (!why.isEmpty()) {
        text_.truncate(std::max<qsizetype>(saved_, 0));
        column_ = 1;
        throw RuntimeError(Err::PathFileAccess,
                           QStringLiteral("The print list %1 could not be written: %2. The print list there before "
                                          "is kept as it was.")
                               .arg(QDir::toNativeSeparators(path_), why));
    }
    // Close compares against this to skip a Save when nothing has been added since.
    saved_ = text_.size();
}

// If Save throws, Discard is not reached and the queue stays open, holding only its saved text.
void QueueFile::Close() {
    if (!open_) return;
    if (saved_ != text_.size()) Save();
    Discard();
}

void QueueFile::Discard() {
    open_ = false;
    text_.clear();
    saved_ = -1;
    column_ = 1;
}

// Each piece keeps its trailing blank. For example, given 100 characters whose first 70 have their
// last blank at index 64, the first piece takes 65 characters, and the remaining 35 become the
// second piece whole. With no blank in the window, the cut falls at exactly 70. Empty text gives
// no pieces. Each step takes at least one character, so the loop ends.
QStringList WrapQueueText(const QString& text) {
    QStringList pieces;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.size() - at <= WrapWidth) {
            pieces << text.mid(at);
            break;
        }
        const QString next = text.mid(at, WrapWidth);
        const qsizetype blank = next.lastIndexOf(QLatin1Char(' '));
        const qsizetype take = blank >= 0 ? blank + 1 : WrapWidth;
        pieces << next.left(take);
        at += take;
    }
    return pieces;
}

// After the last piece the line is already padded to indent. A following PrintLine at a smaller
// tab therefore ends that padded line first, leaving a line of blanks before it.
void WritePrintQueueText(QueueFile& queue, const QString& text, int indent) {
    for (const QString& piece : WrapQueueText(text)) {
        queue.PrintLine(indent, piece);
        queue.Tab(indent);
    }
}

// Begins with a line end and ends with two, so consecutive blocks are set apart by blank lines.
// The name goes at column 5, recipe lines at 6 and the directions at 8.
void WritePrintQueueBlock(QueueFile& queue, const QString& name, const QStringList& recipeLines,
                          const QString& directions, const QString& glass) {
    queue.EndLine();
    queue.PrintLine(5, name);
    for (const QString& line : recipeLines) queue.PrintLine(6, line);
    queue.PrintLine(6, QStringLiteral("Description:"));
    WritePrintQueueText(queue, directions, 8);
    queue.PrintLine(6, QStringLiteral("Glass Type: ") + glass);
    queue.EndLine();
    queue.EndLine();
}

bool ShowPrintDialog() {
    CommonDialog& dialog = CD1();
    dialog.PrinterDefault = true;
    dialog.Flags = PrinterFlags::NoSelection | PrinterFlags::NoPageNums | PrinterFlags::DisablePrintToFile |
                   PrinterFlags::HidePrintToFile;
    // With CancelError set, Cancel arrives as a RuntimeError numbered Err::Cancelled. It becomes
    // false here; any other error passes on to the caller.
    dialog.CancelError = true;
    try {
        dialog.ShowPrinter();
    } catch (const RuntimeError& e) {
        if (e.number() == Err::Cancelled) return false;
        throw;
    }
    return true;
}

namespace {
// The lines of print.que as the line reader gives them: split at CR LF, CR
// or LF, with no empty line after the last line end.
QStringList ReadQueueLines(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw RuntimeError(Err::FileNotFound, QStringLiteral("The print list %1 was not found.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(Err::PathFileAccess,
                           QStringLiteral("The print list %1 could not be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // A read that fails part way is reported rather than printing a truncated list.
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(Err::DeviceIO, QStringLiteral("The print list %1 could not be read: %2").arg(path, file.errorString()));
    const QString text = CodePage::toUnicode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one line end, while a lone CR or LF ends a line by itself. So
        // "a\r\n\r\nb" gives "a", "", "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Text after the last line end still makes a line.
    if (start < text.size()) lines << text.mid(start);
    return lines;
}
}  // namespace

// A cancelled dialog returns before Close, so the caller's queue stays open with its unsaved text.
// If Close fails to save, it throws before anything is printed.
void PrintQueueFile(QueueFile& windowQueue) {
    if (!ShowPrintDialog()) return;
    windowQueue.Close();
    // A copy count below 1 still prints once.
    const int copies = std::max(1, CD1().Copies);
    Printer& printer = SystemPrinter();
    PrintRun run(printer);
    for (int copy = 0; copy < copies; ++copy) {
        // Read whole before the first line goes out: a file that cannot be
        // read prints nothing of this copy.
        const QStringList lines = ReadQueueLines(PrintQueuePath());
        printer.EndLine();
        // Each copy is led by a blank line, and every queue line goes out at column 4.
        for (const QString& line : lines) printer.PrintLine(4, line);
        printer.EndDoc();
    }
    run.Finish();
}

// The blank that ends a line stays on that line. For example, with blanks at positions 50 and 80,
// the one at 50 is only 50 past the start, but the one at 80 ends the first line as characters 0
// to 80, and the next line starts at 81. Empty text gives one empty line.
QStringList BreakCardText(const QString& text) {
    QStringList lines;
    qsizetype start = 0;  // 0-based s - 1
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (text.at(p) == QLatin1Char(' ') && p - start > CardBreak) {
            lines << text.mid(start, p - start + 1);
            start = p + 1;
        }
    }
    lines << text.mid(start);
    return lines;
}

void SetCardOrientation(Printer& printer) { printer.Orientation = 2; }
void SetCardScale(Printer& printer) { printer.Zoom = 100; }

// The recipe is taken from whatever the main window shows now, so the caller must show the drink
// first. Each leadIn line prints a single blank at column 6 to push the card down the sheet.
// EndDoc closes one document per card.
void PrintIndexCard(Printer& printer, const MainWindow& main, const QString& name, int leadIn) {
    const ShownRecipe shown = main.shownRecipe();
    printer.LineWidth = CardWidthInches;
    for (int i = 0; i < leadIn; ++i) printer.PrintLine(6, QStringLiteral(" "));
    printer.KeepTogether();
    printer.PrintLine(5, name);
    for (const QString& entry : shown.ingredients) printer.PrintLine(6, entry);
    printer.PrintLine(6, QStringLiteral("Description:"));
    for (const QString& piece : BreakCardText(shown.description)) printer.PrintLine(6, piece);
    printer.PrintLine(6, QStringLiteral(" "));
    printer.PrintLine(6, QStringLiteral("Glass Type: ") + shown.glassType);
    printer.EndDoc();
}
