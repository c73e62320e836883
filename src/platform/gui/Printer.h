#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class Printer;

// The system printer as the print commands use it: plain text laid out in
// character columns of the printer's current font, one print job per
// document. The column rules are those of the classic Print statement:
// Tab(n) moves to column n of the current line (column 1 is the left
// margin), or of the next line when the line is already past column n.
class Printer {
public:
    virtual ~Printer() = default;

    // The two settings made before an index card: orientation (1 portrait,
    // 2 landscape; 0 keeps what the printer dialog chose) and scale in
    // percent. They last until the print command's PrintRun ends, so that
    // a later print gets what its own dialog chose.
    int Orientation = 0;
    int Zoom = 100;
    // How far a line may reach from the left margin, in inches (0: the
    // page's width). A longer line goes on at the next line, under its
    // text's start, so that nothing is lost at the edge. Lasts like the
    // two settings above.
    double LineWidth = 0;

    void Tab(int n);
    // Text at the current column; a line break inside the text ends the line.
    void Print(const QString& text);
    void EndLine();
    // Tab(n), the text, line end: one printed line.
    void PrintLine(int tab, const QString& text);
    // Ends the document and sends it to the printer as one job. A document
    // with nothing printed yet is still one (empty) job.
    void EndDoc();
    // The lines from here to the end of the document go on one page: when
    // they do not fit below what is printed, they begin at the top of the
    // next page (or of this one, when it has nothing on it yet). Lines more
    // than a page holds begin there too and go on over the pages after it.
    void KeepTogether();
    int column() const { return column_; }

protected:
    friend class PrintRun;
    // A print command starts and ends; see PrintRun.
    virtual void beginRun() {}
    virtual void endRun(bool completed) { (void)completed; }

    struct Piece {
        int column;  // 1-based
        QString text;
    };
    // A line is complete (it may be empty).
    virtual void printLine(const QList<Piece>& pieces) = 0;
    virtual void endDocument() = 0;
    virtual void keepTogether() {}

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

// One print command's documents. Printed to a file they all go into that
// one file in order, each beginning on a new page; on a printer each is
// still its own job. Ending the run puts the card settings back.
class PrintRun {
public:
    explicit PrintRun(Printer& printer);
    // A run left without Finish (a failure) keeps what was printed so far.
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
    // Raises when the file cannot be completed.
    void Finish();

private:
    Printer& printer_;
    bool finished_ = false;
};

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
