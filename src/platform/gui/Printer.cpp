#include "Printer.h"

#include "RuntimeError.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {
qsizetype leadingBlanks(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' ')) ++n;
    return n;
}


// The printer's font: fixed pitch, so that character columns line up, at
// 17 characters an inch, so that a card's 5 inches hold 85 columns (its
// directions break after 77 characters or more, at column 6) and a
// left-side card's text after its 43-line lead-in fits a landscape sheet.
constexpr double CharactersPerInch = 17;

// Paints each line on the printer the dialog last configured. Printed to a
// file, the pages are made in memory and the file is replaced only once the
// whole document is made and written, so a full disk keeps the old file.
class PaintingPrinter : public Printer {
protected:
    void printLine(const QList<Piece>& pieces) override {
        ready();
        for (const QString& line : fitToWidth(flatten(pieces))) {
            if (keeping_)
                kept_ << line;
            else
                paint(line);
        }
    }

    void keepTogether() override {
        ready();
        keeping_ = true;
    }

    void endDocument() override {
        ready();
        paintKept();
        // The next document of a run printed to a file goes into the same
        // file, after this one.
        if (inRun_ && pdf_) {
            pageBreak_ = true;
            return;
        }
        finish();
    }

    void beginRun() override { inRun_ = true; }

    void endRun(bool completed) override {
        inRun_ = false;
        if (!painter_) return;
        if (completed) return finish();
        // A failure keeps the pages of a file already made; on a printer the
        // unfinished job is dropped.
        if (pdf_) {
            painter_->end();
            WriteWholeFile(pdfPath_, pdfBytes_.data());
        } else {
            SystemQPrinter().abort();
        }
        reset();
    }

private:
    void ready() {
        if (!painter_) begin();
        if (pageBreak_) nextDocumentPage();
    }

    // The columns a line may fill: the page's width, or less where
    // LineWidth asks for it.
    int columns() const {
        if (charWidth_ <= 0) return std::numeric_limits<int>::max();
        double width = pageWidth_;
        if (LineWidth > 0) width = std::min(width, LineWidth * device().logicalDpiX() / scale_);
        return std::max(1, int(width / charWidth_ + 1e-6));
    }

    // A line too wide for the page goes on at the next line, under the
    // column where its text begins; it breaks after its last blank that
    // fits, or at the edge where a word is longer than the line.
    QStringList fitToWidth(QString line) const {
        const qsizetype width = columns();
        if (line.size() <= width) return {line};
        qsizetype indent = leadingBlanks(line);
        if (indent >= width / 2) indent = 0;
        QStringList out;
        while (line.size() > width) {
            const qsizetype start = leadingBlanks(line);
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), width);
            qsizetype next = cut + 1;
            if (cut <= start) cut = next = width;
            out << line.left(cut);
            const QString rest = line.mid(next);
            // Blanks past the edge carry nothing.
            if (rest.trimmed().isEmpty()) return out;
            line = QString(indent, QLatin1Char(' ')) + rest;
        }
        out << line;
        return out;
    }

    void paint(const QString& line) {
        const qsizetype lead = leadingBlanks(line);
        const bool blank = lead == line.size();
        if (y_ + lineHeight_ > pageHeight_ && y_ > 0) {
            // A sheet is never fed out empty: blank lines past its foot are
            // dropped, and the text after them begins at its top.
            if (inked_)
                newPage();
            else if (blank)
                return;
            y_ = 0;
        }
        if (!blank) {
            painter_->drawText(QPointF(lead * charWidth_, y_ + ascent_), line.mid(lead));
            inked_ = true;
        }
        y_ += lineHeight_;
    }

    // Lines that do not fit below what is printed begin at the top of a
    // page, so that even those longer than a page take no more pages than
    // they fill.
    void paintKept() {
        keeping_ = false;
        const double need = kept_.size() * lineHeight_;
        if (y_ > 0 && y_ + need > pageHeight_) {
            if (inked_) newPage();
            y_ = 0;
        }
        for (const QString& line : std::exchange(kept_, {})) paint(line);
    }

    void newPage() {
        if (!device().newPage()) fail(QStringLiteral("the printer refused a new page"));
        inked_ = false;
    }

    QPagedPaintDevice& device() const {
        if (pdf_) return *pdf_;
        return SystemQPrinter();
    }

    void applySettings() {
        if (Orientation == 1 || Orientation == 2)
            device().setPageOrientation(Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    void reset() {
        painter_.reset();
        pdf_.reset();
        pdfBytes_.close();
        pdfBytes_.setData(QByteArray());
        // A card's orientation does not stay with the printer: what the
        // dialog chose holds for the next print.
        SystemQPrinter().setPageLayout(dialogLayout_);
        pageBreak_ = false;
        keeping_ = false;
        kept_.clear();
        inked_ = false;
        y_ = 0;
    }

    void finish() {
        const bool ok = painter_->end();
        if (!ok) fail(QStringLiteral("the document could not be finished"));
        const QString why = pdf_ ? WriteWholeFile(pdfPath_, pdfBytes_.data()) : QString();
        const QString path = pdfPath_;
        reset();
        if (!why.isEmpty())
            fail(QStringLiteral("the file \"%1\" could not be written: %2").arg(QDir::toNativeSeparators(path), why));
    }

    void begin() {
        QPrinter& printer = SystemQPrinter();
        dialogLayout_ = printer.pageLayout();
        // Each document is one copy: the commands print copies themselves.
        printer.setCopyCount(1);
        if (!printer.outputFileName().isEmpty()) {
            pdfPath_ = printer.outputFileName();
            pdfBytes_.setData(QByteArray());
            pdfBytes_.open(QIODevice::WriteOnly);
            pdf_ = std::make_unique<QPdfWriter>(&pdfBytes_);
            pdf_->setResolution(printer.resolution());
            pdf_->setPageLayout(printer.pageLayout());
            pdf_->setPdfVersion(printer.pdfVersion());
            pdf_->setTitle(printer.docName());
            pdf_->setCreator(printer.creator());
        }
        applySettings();
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&device())) {
            reset();
            fail(QStringLiteral("the printer \"%1\" could not be opened").arg(printer.printerName()));
        }
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        const double advance = QFontMetricsF(font, &device()).horizontalAdvance(QLatin1Char('0'));
        if (advance > 0) font.setPointSizeF(10 * printer.resolution() / CharactersPerInch / advance);
        painter->setFont(font);
        painter_ = std::move(painter);
        startPage();
    }

    // The scale and the page height of a document's first page.
    void startPage() {
        QPagedPaintDevice& dev = device();
        const double scale = Zoom > 0 ? Zoom / 100.0 : 1.0;
        scale_ = scale;
        painter_->resetTransform();
        painter_->scale(scale, scale);
        const QFontMetricsF metrics(painter_->font(), &dev);
        lineHeight_ = metrics.lineSpacing();
        ascent_ = metrics.ascent();
        charWidth_ = metrics.horizontalAdvance(QLatin1Char('0'));
        const QRect paintRect = dev.pageLayout().paintRectPixels(dev.logicalDpiY());
        pageHeight_ = paintRect.height() / scale;
        pageWidth_ = paintRect.width() / scale;
        inked_ = false;
        y_ = 0;
    }

    void nextDocumentPage() {
        pageBreak_ = false;
        applySettings();
        newPage();
        startPage();
    }

    [[noreturn]] void fail(const QString& why) {
        if (painter_ && !pdf_) SystemQPrinter().abort();
        if (painter_ || pdf_) reset();
        y_ = 0;
        throw RuntimeError(Err::PrinterError, QStringLiteral("Printer error: %1.").arg(why));
    }

    std::unique_ptr<QPainter> painter_;
    QBuffer pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
    QString pdfPath_;
    QPageLayout dialogLayout_;
    bool inRun_ = false, pageBreak_ = false;
    // Lines held by KeepTogether until the document ends.
    bool keeping_ = false;
    QStringList kept_;
    // Something visible is on the current page.
    bool inked_ = false;
    double y_ = 0, lineHeight_ = 0, ascent_ = 0, charWidth_ = 0, pageHeight_ = 0, pageWidth_ = 0, scale_ = 1;
};

class RecordingPrinter : public Printer {
public:
    QList<PrintedDocument> documents;
    QStringList lines;
    bool failNext = false;

protected:
    void printLine(const QList<Piece>& pieces) override {
        if (failNext) {
            failNext = false;
            throw RuntimeError(Err::PrinterError, QStringLiteral("Printer error: the test printer failed."));
        }
        lines << flatten(pieces);
    }
    void endDocument() override { documents.append({std::exchange(lines, {}), Orientation, Zoom}); }
};

struct Script {
    bool on = false;
    RecordingPrinter printer;
};
Script& script() {
    static Script s;
    return s;
}
}  // namespace

void Printer::Tab(int n) {
    if (n < 1) n = 1;
    if (column_ > n) EndLine();
    if (column_ < n) put(QString(n - column_, QLatin1Char(' ')));
}

void Printer::Print(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        put(text.mid(start, i - start));
        EndLine();
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    put(text.mid(start));
}

void Printer::put(const QString& text) {
    if (text.isEmpty()) return;
    line_.append({column_, text});
    column_ += int(text.size());
}

void Printer::EndLine() {
    // The line is gone whether or not the printer took it.
    const QList<Piece> line = std::exchange(line_, {});
    column_ = 1;
    printLine(line);
}

void Printer::PrintLine(int tab, const QString& text) {
    Tab(tab);
    Print(text);
    EndLine();
}

void Printer::KeepTogether() {
    if (!line_.isEmpty()) EndLine();
    keepTogether();
}

void Printer::EndDoc() {
    if (!line_.isEmpty()) EndLine();
    column_ = 1;
    endDocument();
}

QString Printer::flatten(const QList<Piece>& pieces) {
    QString out;
    for (const Piece& p : pieces) {
        if (out.size() < p.column - 1) out += QString(p.column - 1 - out.size(), QLatin1Char(' '));
        out += p.text;
    }
    return out;
}

PrintRun::PrintRun(Printer& printer) : printer_(printer) { printer_.beginRun(); }

PrintRun::~PrintRun() {
    if (!finished_) {
        try {
            printer_.endRun(false);
        } catch (...) {
            // Already failing: the first failure is the one reported.
        }
    }
    printer_.Orientation = 0;
    printer_.Zoom = 100;
    printer_.LineWidth = 0;
}

void PrintRun::Finish() {
    finished_ = true;
    printer_.endRun(true);
}

Printer& SystemPrinter() {
    if (script().on) return script().printer;
    static PaintingPrinter real;
    return real;
}

QPrinter& SystemQPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

namespace PrinterScript {
void install() {
    Script& s = script();
    s.on = true;
    s.printer.failNext = false;
    // A line left open by an earlier test must not leak into this one.
    if (s.printer.column() != 1) s.printer.EndLine();
    s.printer.documents.clear();
    s.printer.lines.clear();
    s.printer.Orientation = 0;
    s.printer.Zoom = 100;
    s.printer.LineWidth = 0;
}
void uninstall() { script().on = false; }
bool installed() { return script().on; }
QList<PrintedDocument>& documents() { return script().printer.documents; }
const QStringList& pending() { return script().printer.lines; }
void failNextLine() { script().printer.failNext = true; }
}  // namespace PrinterScript
