#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// The system printer as the print commands use it: plain text laid out in
// character columns of the printer's current font, one print job per
// document. The column rules are those of the classic Print statement:
// Tab(n) moves to column n of the current line (column 1 is the left
// margin), or of the next line when the line is already past column n.
class Printer {
public:
    virtual ~Printer() = default;

    // The two settings made before an index card: orientation (1 portrait,
    // 2 landscape) and scale in percent. They hold for every later
    // document until changed again.
    int Orientation = 1;
    int Zoom = 100;

    void Tab(int n);
    // Text at the current column; a line break inside the text ends the line.
    void Print(const QString& text);
    void EndLine();
    // Tab(n), the text, line end: one printed line.
    void PrintLine(int tab, const QString& text);
    // Ends the document and sends it to the printer as one job. A document
    // with nothing printed yet is still one (empty) job.
    void EndDoc();
    int column() const { return column_; }

protected:
    struct Piece {
        int column;  // 1-based
        QString text;
    };
    // A line is complete (it may be empty).
    virtual void printLine(const QList<Piece>& pieces) = 0;
    virtual void endDocument() = 0;

    // The line as plain text: each piece at its column, blanks before it.
    static QString flatten(const QList<Piece>& pieces);

private:
    void put(const QString& text);
    QList<Piece> line_;
    int column_ = 1;
};

// The printer the program prints on: the real one, or the recording one
// while PrinterScript is installed.
Printer& SystemPrinter();

// The QPrinter the printer dialog configures and the real printer paints on.
QPrinter& SystemQPrinter();

// Recording printer for tests: every ended document is kept as its text lines.
struct PrintedDocument {
    QStringList lines;
    int orientation;
    int zoom;
};

namespace PrinterScript {
void install();
void uninstall();
bool installed();
QList<PrintedDocument>& documents();
// Lines of the document in progress (not yet ended).
const QStringList& pending();
// The next line printed raises a printer error (once).
void failNextLine();
}  // namespace PrinterScript
