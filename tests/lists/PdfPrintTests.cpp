/*
 * These tests print through the real printer into PDF files and read the pages back with
 * pdftotext. Each test selects drinks in the print selection window, points the system printer's
 * output file into the test home, queues the answers the printer dialog gives, and presses a print
 * button. readPdf turns pdftotext's word boxes into pages of lines. noBlanks compares those lines,
 * character for character, with the recording printer's lines or with the queue file. The page
 * sizes, line pitch and left margin bound where the lines may stand. Failure tests fill a small
 * disk or set a file-size limit, then check the message and that the old file survives.
 * ShippedPdfPrintTest runs the same checks on the shipped seed database.
 */
#include "ListsFixture.h"
#include "SmallDisk.h"
#include "frmPrintList.h"

#include <QListView>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <sys/resource.h>

// Prints through the real printer into a PDF file, as "Print to File (PDF)"
// does, and reads the pages back with pdftotext.
class PdfPrintTest : public ListsTest {
protected:
    // A run of words that pdftotext placed at one height. xMin comes from the first word and xMax
    // from the last, while yMin and yMax are the first word's.
    struct Line {
        QString text;  // words joined by one blank
        double xMin, yMin, xMax, yMax;
    };
    // One PDF page in points, with its lines in the order pdftotext gives the words.
    struct Page {
        double width, height;
        QList<Line> lines;
        double pitch = 0;  // widest character advance of any word, in points
    };

    // Switches to the real printer only after ListsTest has started the program, so every test of
    // this class prints PDF.
    void SetUp() override {
        ListsTest::SetUp();
        useRealPrinter();
    }
    // The real printer, set to A4 portrait as if the dialog chose it.
    static void useRealPrinter() {
        // Removes the recording printer so that printing reaches SystemQPrinter. Tests that need
        // the recorded lines install it again and then call this to come back.
        PrinterScript::uninstall();
        QPrinter& printer = SystemQPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Resets the paper to A4, so a test that wants Letter must set it after each call.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    // Clears the shared printer's output file name, so no later test writes into this test's home.
    void TearDown() override {
        SystemQPrinter().setOutputFileName(QString());
        ListsTest::TearDown();
    }

    // What the dialog's "Print to File (PDF)" sets.
    QString printTo(const QString& name) {
        // A relative name such as "disk/drinks.pdf" lands in a subfolder of the home.
        const QString path = home() + "/" + name;
        SystemQPrinter().setOutputFileName(path);
        return path;
    }

    // Page tags open a new Page. Each word joins the page's last line when its top lies within 0.5
    // points of that line's top; otherwise it starts a new line. For example, words with yMin
    // 100.2 and 100.5 share a line, but 101.0 begins another.
    static QList<Page> readPdf(const QString& path) {
        QProcess p;
        p.start("pdftotext", {"-bbox", path, "-"});
        // Waits up to 60 seconds. These are non-fatal expectations, so parsing still runs on
        // whatever output there is.
        EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Groups 1 and 2 hold a page's size, groups 3 to 6 a word's box, and group 7 its text. The
        // pattern is static, so it is compiled once.
        static const QRegularExpression tag(
            R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        QList<Page> pages;
        for (const QRegularExpressionMatch& m : tag.globalMatch(out)) {
            // Only the page alternative fills group 1.
            if (!m.captured(1).isEmpty()) {
                pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
                continue;
            }
            Page& page = pages.last();
            // Turns the XML entities in the word text back into characters, so the text and its
            // length match the printed characters.
            const QString word = m.captured(7).replace("&amp;", "&").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'");
            const double x0 = m.captured(3).toDouble(), y0 = m.captured(4).toDouble();
            const double x1 = m.captured(5).toDouble(), y1 = m.captured(6).toDouble();
            // A word's box width over its character count. For example, a 4-letter word 28.8
            // points wide gives 7.2.
            page.pitch = std::max(page.pitch, (x1 - x0) / word.size());
            // The 0.5-point tolerance absorbs the small differences in top between glyphs printed
            // on one line.
            if (!page.lines.isEmpty() && std::abs(page.lines.last().yMin - y0) < 0.5) {
                Line& l = page.lines.last();
                l.text += " " + word;
                l.xMax = x1;
            } else {
                page.lines.append({word, x0, y0, x1, y1});
            }
        }
        return pages;
    }

    // The printed characters in order, blanks and line ends left out.
    static QString noBlanks(const QList<Line>& lines) {
        // Only the characters and their order count, so wrapping at another column than the
        // recorder's still compares equal.
        QString out;
        for (const Line& l : lines) out += l.text;
        return out.remove(' ');
    }
    // Removes every whitespace character, not just blanks, so that blank lines and indents in the
    // recorded or queued lines drop out as well.
    static QString noBlanks(const QStringList& lines) {
        QString out = lines.join(QString());
        out.remove(QRegularExpression("\\s"));
        return out;
    }

    frmPrintList& window() { return Forms::get<frmPrintList>(); }
    // The print window with one drink selected and its print buttons on.
    frmPrintList& selectOnly(const QString& name) {
        frmPrintList& w = window();
        QListView* list = w.lstPrintDrinks();
        // A name missing from the entries gives row -1 and an invalid index, so nothing gets
        // selected.
        list->selectionModel()->select(list->model()->index(int(w.entries().indexOf(name)), 0), QItemSelectionModel::Select);
        w.Timer1_Timer();
        return w;
    }
};

// The dialog's orientation governs each list print, even after a card has printed landscape. All
// copies go into the one PDF file.
TEST_F(PdfPrintTest, ListCopiesAreAllKeptInTheDialogsOrientationAfterACard) {
    frmPrintList& w = selectOnly("KIR");

    const QString cardFile = printTo("card.pdf");
    // Answers the next printer dialog with one copy.
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    ASSERT_EQ(readPdf(cardFile).size(), 1);
    // The landscape card leaves its setting behind, which the portrait case below must not show.
    EXPECT_GT(readPdf(cardFile)[0].width, readPdf(cardFile)[0].height) << "a card is landscape";

    struct Case {
        const char* name;
        QPageLayout::Orientation chosen;
        bool landscape;
    };
    // Portrait runs first, so the landscape case is the dialog's last choice, checked after the
    // loop.
    for (const Case& c : {Case{"portrait chosen", QPageLayout::Portrait, false}, Case{"landscape chosen", QPageLayout::Landscape, true}}) {
        SCOPED_TRACE(c.name);
        SystemQPrinter().setPageOrientation(c.chosen);
        // The flag formats as 0 or 1, giving "list-0.pdf" and "list-1.pdf".
        const QString file = printTo(QString("list-%1.pdf").arg(c.landscape));
        // Three copies are expected as three pages.
        CommonDialogScript::queuePrinter(3);
        w.cmdPrintRegular_Click();
        const QList<Page> pages = readPdf(file);
        ASSERT_EQ(pages.size(), 3) << "each copy is a page of the one file";
        for (const Page& p : pages) {
            EXPECT_EQ(p.width > p.height, c.landscape);
            ASSERT_GE(p.lines.size(), 2);
            EXPECT_EQ(p.lines[0].text, "KIR");
            // The blank lines after the glass line carry no words, so the glass line is the last
            // line pdftotext gives.
            EXPECT_EQ(p.lines.last().text, "Glass Type: Unknown Glass");
        }
    }
    // The landscape case was last, and the printer still holds its orientation after printing.
    EXPECT_EQ(SystemQPrinter().pageLayout().orientation(), QPageLayout::Landscape) << "the dialog's choice stays";
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(PdfPrintTest, APdfTheDiskCannotHoldKeepsTheOldFileAndNamesTheCause) {
    SmallDisk disk(home() + "/disk");
    // Mounting needs a permission the test account may lack, so the test skips instead of failing.
    if (!disk.mounted) GTEST_SKIP() << "no permission to mount a small tmpfs";
    const auto fill = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The old file whose bytes must survive the failed write.
    fill(disk.dir + "/drinks.pdf", "old");
    // Takes up room on the small disk, so the PDF cannot be written in full.
    fill(disk.dir + "/filler", QByteArray(12 * 1024, 'x'));

    frmPrintList& w = window();
    // Selects every drink, and the timer call turns the print buttons on.
    w.Command1_Click();
    w.Timer1_Timer();
    const QString path = printTo("disk/drinks.pdf");
    for (const char* button : {"cmdPrintRegular", "cmdPrintIndex"}) {
        SCOPED_TRACE(button);
        // Clears earlier boxes, so each button is judged on its own message.
        MsgBoxScript::shown().clear();
        CommonDialogScript::queuePrinter(2);
        // Marks an error box with this text as expected for the click.
        MsgBoxScript::expectError("No space left on device");
        w.findChild<QPushButton*>(button)->click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains("No space left on device")) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains("drinks.pdf")) << messages()[0].toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The failed write left the old file's bytes as they were.
        EXPECT_EQ(kept.readAll(), "old");
    }
    // Only the two seeded files remain in the disk's folder.
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files), QStringList({"drinks.pdf", "filler"})) << "no temporary file is left";
}

// A per-process file-size limit (ulimit -f) while it lives. The signal such a
// write raises is left as the program sets it: ignored, so the write fails
// with "File too large" instead of ending the process.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard limit, so the destructor can raise the soft
    // limit back without privilege.
    explicit FileSizeLimit(rlim_t bytes) {
        // Saved before the change; the destructor restores exactly these values.
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    // Not copyable, so only one object restores the saved limit.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// The regular print fails while writing the queue, before any dialog shows. The card print fails
// while writing the PDF, after the printer dialog.
TEST_F(PdfPrintTest, AFileSizeLimitFailsTheWriteWithItsMessageAndKeepsTheOldFile) {
    frmPrintList& w = window();
    w.Command1_Click();
    w.Timer1_Timer();
    const QString pdf = printTo("drinks.pdf");
    const QString queue = home() + "/print.que";
    struct Case {
        const char* button;
        QString file;
        bool printerDialog;  // the queue is written before any dialog shows
    };
    for (const Case& c : {Case{"cmdPrintRegular", queue, false}, Case{"cmdPrintIndex", pdf, true}}) {
        SCOPED_TRACE(c.button);
        QFile old(c.file);
        // Seeds the file whose content must outlive the failed write.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        MsgBoxScript::shown().clear();
        // Only the card case reaches a printer dialog, so only it gets a queued answer.
        if (c.printerDialog) CommonDialogScript::queuePrinter(1);
        MsgBoxScript::expectError("File too large");
        {
            // 64 bytes, held only for the click's scope, so the test's own reads and writes
            // afterwards are not limited. Every drink is selected, so either file outgrows it.
            FileSizeLimit limit(64);
            w.findChild<QPushButton*>(c.button)->click();
        }
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains("could not be written: File too large")) << messages()[0].toStdString();
        // The message names the file that could not be written.
        EXPECT_TRUE(messages()[0].contains(QFileInfo(c.file).fileName())) << messages()[0].toStdString();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        old.close();
    }
    // Checks that no file name in the home contains "drinks.pdf" followed by a dot, which would be
    // a leftover beside the real file.
    EXPECT_FALSE(QDir(home()).entryList(QDir::Files).join(" ").contains("drinks.pdf.")) << "no temporary file is left";
}

class ShippedPdfPrintTest : public PdfPrintTest {
protected:
    // Skips ListsTest::SetUp and calls MainWindowTest::SetUp directly, so the database is built
    // from the shipped seed before the program starts.
    void SetUp() override {
        MainWindowTest::SetUp();
        buildDatabase(POURWISE_SHIPPED_SEED);
        QWidget& started = start(false);
        main = &started;
        useRealPrinter();
    }
};

// For each side and paper, the cards are first printed to the recorder to capture their lines,
// then printed into one PDF. Every card must fill exactly one landscape sheet that holds all of
// its characters.
TEST_F(ShippedPdfPrintTest, EveryShippedCardKeepsItsWholeTextOnOneSheetOfA4AndLetter) {
    frmPrintList& w = window();
    w.Command1_Click();
    w.Timer1_Timer();
    const QStringList names = w.entries();
    struct Case {
        const char* side;
        QPageSize::PageSizeId paper;
    };
    for (const Case& c : {Case{"OptionLeftPrint", QPageSize::A4}, Case{"OptionLeftPrint", QPageSize::Letter},
                          Case{"OptionRightPrint", QPageSize::A4}, Case{"OptionRightPrint", QPageSize::Letter}}) {
        SCOPED_TRACE(QString("%1 on %2").arg(c.side, QPageSize::name(c.paper)).toStdString());
        w.findChild<QRadioButton*>(c.side)->setChecked(true);
        const bool right = QString(c.side) == "OptionRightPrint";
        // The cards' lines as printed, to compare the sheets with.
        PrinterScript::install();
        // The recorder is installed just before this, so this pass yields the recorded lines, one
        // document per drink.
        CommonDialogScript::queuePrinter(1);
        w.cmdPrintIndex_Click();
        const QList<PrintedDocument> cards = printed();
        useRealPrinter();
        // Paper is set after useRealPrinter, because that call resets it to A4.
        SystemQPrinter().setPageSize(QPageSize(c.paper));
        ASSERT_EQ(cards.size(), names.size());

        const QString file = printTo("cards.pdf");
        CommonDialogScript::queuePrinter(1);
        w.findChild<QPushButton*>("cmdPrintIndex")->click();
        EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
        const QList<Page> pages = readPdf(file);
        ASSERT_EQ(pages.size(), names.size()) << "each card is one sheet of the one file";
        int belowMiddle = 0;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const Page& p = pages[i];
            SCOPED_TRACE(names[i].toStdString());
            EXPECT_GT(p.width, p.height) << "landscape";
            ASSERT_GE(p.lines.size(), 4);
            const Line& name = p.lines.first();
            // simplified() collapses runs of blanks in the name, as pdftotext joins words with one
            // blank.
            EXPECT_EQ(name.text, names[i].simplified()) << "the name opens the sheet, in list order";
            EXPECT_TRUE(p.lines.last().text.startsWith("Glass Type:")) << "the glass line closes it";
            // The glass line ends above the sheet's foot, so nothing spills past the sheet.
            EXPECT_LT(p.lines.last().yMax, p.height);
            EXPECT_EQ(noBlanks(p.lines), noBlanks(cards[i].lines)) << "every character of the card is printed";
            // Lines stay within the card's 5 inches from the margin (the
            // name stands at column 5).
            const double margin = name.xMin - 4 * p.pitch;
            // 5 inches is 360 points, plus 0.5 of tolerance. The margin sits four pitches left of
            // the name: a name at 100.8 with a pitch of 7.2 gives a margin of 72.
            for (const Line& l : p.lines) EXPECT_LE(l.xMax - margin, 5 * 72 + 0.5) << l.text.toStdString();
            if (right) {
                // Only the right side tests the top eighth; the left side counts its cards below
                // the middle.
                EXPECT_LT(name.yMin, p.height / 8) << "the right side's text stands at the top";
            } else if (name.yMin > p.height / 2) {
                ++belowMiddle;
            }
        }
        // The left side's lead-in puts the text below the middle, unless the
        // text is too long for the room left there.
        if (!right) {
            // Integer arithmetic: with 60 cards, 60 * 9 / 10 = 54, so at least 55 must stand below
            // the middle.
            EXPECT_GT(belowMiddle, pages.size() * 9 / 10);
        }
    }
}

TEST_F(PdfPrintTest, LinesWiderThanThePageOrTheCardGoOnAtTheNextLine) {
    const QString longName = "Very " + QString("Very ").repeated(32) + "Long Syrup";  // 175 characters
    // ID 500 is inserted directly, so the long name is an ingredient that addDrink can find by
    // name.
    DrinkDatabase->execute(QString("INSERT INTO Ingredients (ID, Ingredient) VALUES (500, '%1')").arg(longName));
    const QString word = QString("Stir").repeated(30);  // one word of 120 characters
    addDrink("LONG LINES", "Shake well, then " + word + " and serve.", {{"1 oz", longName}, {"2 oz", "Gin"}});
    frmPrintList& w = selectOnly("LONG LINES");

    // The list, on A4 portrait: its widest lines continue below.
    const QString listFile = printTo("list.pdf");
    // The list is printed on A4 portrait, as useRealPrinter left it.
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintRegular_Click();
    QList<Page> pages = readPdf(listFile);
    ASSERT_EQ(pages.size(), 1);
    // The queue file holds what the list printed. Splitting on CRLF gives its lines for the
    // character comparison.
    QStringList queued = QString::fromLatin1(queueBytes()).split("\r\n");
    EXPECT_EQ(noBlanks(pages[0].lines), noBlanks(queued)) << "nothing is lost at the edge";
    double right = 0;
    // The rightmost word end over all lines must stay inside the page width.
    for (const Line& l : pages[0].lines) right = std::max(right, l.xMax);
    EXPECT_LT(right, pages[0].width);
    // Gives the index of the first line containing the text, or -1 when none does.
    const auto lineWith = [](const Page& p, const QString& text) {
        for (qsizetype i = 0; i < p.lines.size(); ++i)
            if (p.lines[i].text.contains(text)) return i;
        return qsizetype(-1);
    };
    const qsizetype syrup = lineWith(pages[0], "Long Syrup");
    const qsizetype amount = lineWith(pages[0], "1 oz Very");
    ASSERT_GE(amount, 0);
    // The amount's line comes first, and the rest of the long name goes on at a later line.
    EXPECT_GT(syrup, amount) << "the ingredient goes on below";
    // The continuation starts within half a point of the amount line's left edge.
    EXPECT_NEAR(pages[0].lines[syrup].xMin, pages[0].lines[amount].xMin, 0.5) << "under the line's start";

    // The same drink on a card: within 5 inches, the long word cut at the edge.
    PrinterScript::install();
    // The recorder is installed just before this, so this first card print records the card's
    // lines for comparison.
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    ASSERT_EQ(printed().size(), 1);
    const QStringList card = printed()[0].lines;
    useRealPrinter();
    const QString cardFile = printTo("card.pdf");
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    pages = readPdf(cardFile);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(noBlanks(pages[0].lines), noBlanks(card));
    // The same margin rule as for the shipped cards: four pitches left of the name.
    const double margin = pages[0].lines.first().xMin - 4 * pages[0].pitch;
    for (const Line& l : pages[0].lines) EXPECT_LE(l.xMax - margin, 5 * 72 + 0.5) << l.text.toStdString();
    // Pieces of the 120-character word still print, with at least eight of its characters on one
    // line.
    EXPECT_GE(lineWith(pages[0], "StirStir"), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(PdfPrintTest, ACardLongerThanTheRoomBelowItsLeadInBeginsAtTheTopAndTakesNoSpareSheet) {
    // One word a directions line, so that pdftotext gives each line whole.
    const auto printCard = [this](int lines, const char* side, QPageSize::PageSizeId paper) {
        // Builds a drink of lines - 4 steps, so the card has exactly lines lines. For 10 lines
        // that is Step1 to Step6, plus the name, "Description:", a blank and the glass line. The
        // drink is added once, and the window is unloaded so its next use takes a fresh snapshot.
        // The card is then recorded without its side's lead-in, printed as a PDF, and both results
        // are returned.
        QStringList steps;
        for (int i = 1; i <= lines - 4; ++i) steps << QString("Step%1").arg(i);  // with the name, "Description:", the blank and the glass
        const QString name = QString("TALL %1").arg(lines);
        if (!window().entries().contains(name)) {
            addDrink(name, steps.join("\n"), {});
            Forms::Unload(&window());  // its list is a snapshot
        }
        // selectOnly only adds to the selection, so earlier drinks are cleared first.
        window().lstPrintDrinks()->clearSelection();
        frmPrintList& w = selectOnly(name);
        w.findChild<QRadioButton*>(side)->setChecked(true);
        PrinterScript::install();
        CommonDialogScript::queuePrinter(1);
        w.cmdPrintIndex_Click();
        // value(0) gives an empty document when nothing was recorded. The size assertion then
        // fails instead of indexing past the end.
        const QStringList card = printed().value(0).lines.mid(QString(side) == "OptionLeftPrint" ? LeftSideLeadIn : RightSideLeadIn);
        useRealPrinter();
        SystemQPrinter().setPageSize(QPageSize(paper));
        const QString file = printTo("tall.pdf");
        CommonDialogScript::queuePrinter(1);
        w.cmdPrintIndex_Click();
        return std::pair{card, readPdf(file)};
    };
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        SCOPED_TRACE(QPageSize::name(paper).toStdString());
        // A sheet's lines: its printable height over the line pitch of a
        // sheet that is filled to its foot.
        const QList<Page> probe = printCard(200, "OptionRightPrint", paper).second;
        ASSERT_GE(probe.size(), 2);
        const QList<Line>& full = probe[0].lines;
        // The spread of line tops over the gaps between them. For example, 40 lines from 50 to 518
        // give a pitch of 12.
        const double pitch = (full.last().yMin - full.first().yMin) / double(full.size() - 1);
        // Landscape, as cards print, so the paint rectangle is a card sheet's printable height.
        SystemQPrinter().setPageOrientation(QPageLayout::Landscape);
        const double room = SystemQPrinter().pageLayout().paintRect(QPageLayout::Point).height();
        // The small epsilon keeps a quotient such as 38.99999 from truncating to 38 when the room
        // is an exact multiple of the pitch.
        const int sheet = int(room / pitch + 1e-3);
        // A sheet must hold the left lead-in plus the card's four fixed lines for the cases below
        // to make sense.
        ASSERT_GT(sheet, LeftSideLeadIn + 4);

        for (const char* side : {"OptionLeftPrint", "OptionRightPrint"}) {
            // The cases are: one line too many for the room below the left lead-in, exactly one
            // sheet, one line over, exactly two sheets, and one line over two.
            for (const int lines : {sheet - LeftSideLeadIn + 1, sheet, sheet + 1, 2 * sheet, 2 * sheet + 1}) {
                SCOPED_TRACE(QString("%1 lines, %2").arg(lines).arg(side).toStdString());
                const auto [card, pages] = printCard(lines, side, paper);
                ASSERT_EQ(card.size(), lines);
                // Rounds up: with 39 lines to a sheet, 40 lines take 2 sheets and 79 take 3.
                ASSERT_EQ(pages.size(), (lines + sheet - 1) / sheet) << "as many sheets as the text fills";
                for (qsizetype i = 0; i < pages.size(); ++i) {
                    // Sheet i holds recorded lines i * sheet to i * sheet + sheet - 1, with no
                    // lead-in and no blank filler.
                    EXPECT_EQ(noBlanks(pages[i].lines), noBlanks(card.mid(i * sheet, sheet))) << "sheet " << i + 1 << " is full";
                    // Every sheet starts in its top eighth, so a card too long for the room below
                    // its lead-in drops the lead-in.
                    EXPECT_LT(pages[i].lines.first().yMin, pages[i].height / 8) << "sheet " << i + 1 << " begins at the top";
                }
            }
        }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}
