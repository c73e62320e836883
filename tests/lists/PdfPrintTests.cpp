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

// Prints through the real printer into a PDF file, as "Print to File (PDF)"
// does, and reads the pages back with pdftotext.
class PdfPrintTest : public ListsTest {
protected:
    struct Line {
        QString text;  // words joined by one blank
        double xMin, yMin, xMax, yMax;
    };
    struct Page {
        double width, height;
        QList<Line> lines;
        double pitch = 0;  // widest character advance of any word, in points
    };

    void SetUp() override {
        ListsTest::SetUp();
        useRealPrinter();
    }
    // The real printer, set to A4 portrait as if the dialog chose it.
    static void useRealPrinter() {
        PrinterScript::uninstall();
        QPrinter& printer = SystemQPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override {
        SystemQPrinter().setOutputFileName(QString());
        ListsTest::TearDown();
    }

    // What the dialog's "Print to File (PDF)" sets.
    QString printTo(const QString& name) {
        const QString path = home() + "/" + name;
        SystemQPrinter().setOutputFileName(path);
        return path;
    }

    static QList<Page> readPdf(const QString& path) {
        QProcess p;
        p.start("pdftotext", {"-bbox", path, "-"});
        EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression tag(
            R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        QList<Page> pages;
        for (const QRegularExpressionMatch& m : tag.globalMatch(out)) {
            if (!m.captured(1).isEmpty()) {
                pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
                continue;
            }
            Page& page = pages.last();
            const QString word = m.captured(7).replace("&amp;", "&").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'");
            const double x0 = m.captured(3).toDouble(), y0 = m.captured(4).toDouble();
            const double x1 = m.captured(5).toDouble(), y1 = m.captured(6).toDouble();
            page.pitch = std::max(page.pitch, (x1 - x0) / word.size());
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

    frmPrintList& window() { return Forms::get<frmPrintList>(); }
};

TEST_F(PdfPrintTest, ListCopiesAreAllKeptInTheDialogsOrientationAfterACard) {
    frmPrintList& w = window();
    QListView* list = w.lstPrintDrinks();
    list->selectionModel()->select(list->model()->index(int(w.entries().indexOf("KIR")), 0), QItemSelectionModel::Select);
    w.Timer1_Timer();

    const QString cardFile = printTo("card.pdf");
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    ASSERT_EQ(readPdf(cardFile).size(), 1);
    EXPECT_GT(readPdf(cardFile)[0].width, readPdf(cardFile)[0].height) << "a card is landscape";

    struct Case {
        const char* name;
        QPageLayout::Orientation chosen;
        bool landscape;
    };
    for (const Case& c : {Case{"portrait chosen", QPageLayout::Portrait, false}, Case{"landscape chosen", QPageLayout::Landscape, true}}) {
        SCOPED_TRACE(c.name);
        SystemQPrinter().setPageOrientation(c.chosen);
        const QString file = printTo(QString("list-%1.pdf").arg(c.landscape));
        CommonDialogScript::queuePrinter(3);
        w.cmdPrintRegular_Click();
        const QList<Page> pages = readPdf(file);
        ASSERT_EQ(pages.size(), 3) << "each copy is a page of the one file";
        for (const Page& p : pages) {
            EXPECT_EQ(p.width > p.height, c.landscape);
            ASSERT_GE(p.lines.size(), 2);
            EXPECT_EQ(p.lines[0].text, "KIR");
            EXPECT_EQ(p.lines.last().text, "Glass Type: Unknown Glass");
        }
    }
    EXPECT_EQ(SystemQPrinter().pageLayout().orientation(), QPageLayout::Landscape) << "the dialog's choice stays";
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(PdfPrintTest, APdfTheDiskCannotHoldKeepsTheOldFileAndNamesTheCause) {
    SmallDisk disk(home() + "/disk");
    if (!disk.mounted) GTEST_SKIP() << "no permission to mount a small tmpfs";
    const auto fill = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    fill(disk.dir + "/drinks.pdf", "old");
    fill(disk.dir + "/filler", QByteArray(12 * 1024, 'x'));

    frmPrintList& w = window();
    w.Command1_Click();
    w.Timer1_Timer();
    const QString path = printTo("disk/drinks.pdf");
    for (const char* button : {"cmdPrintRegular", "cmdPrintIndex"}) {
        SCOPED_TRACE(button);
        MsgBoxScript::shown().clear();
        CommonDialogScript::queuePrinter(2);
        MsgBoxScript::expectError("No space left on device");
        w.findChild<QPushButton*>(button)->click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains("No space left on device")) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains("drinks.pdf")) << messages()[0].toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
    }
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files), QStringList({"drinks.pdf", "filler"})) << "no temporary file is left";
}

class ShippedPdfPrintTest : public PdfPrintTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        buildDatabase(POURWISE_SHIPPED_SEED);
        main = &start(false);
        useRealPrinter();
    }
};

TEST_F(ShippedPdfPrintTest, EveryShippedDrinkPrintsOnOneLeftCardSheetInOneFile) {
    frmPrintList& w = window();
    w.Command1_Click();
    w.Timer1_Timer();
    ASSERT_TRUE(w.findChild<QRadioButton*>("OptionLeftPrint")->isChecked());
    const QString file = printTo("cards.pdf");
    CommonDialogScript::queuePrinter(1);
    w.findChild<QPushButton*>("cmdPrintIndex")->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();

    const QStringList names = w.entries();
    const QList<Page> pages = readPdf(file);
    ASSERT_EQ(pages.size(), names.size()) << "every card is a page of the one file, each on one sheet";
    const double card = 5 * 72;  // points
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_GT(p.width, p.height) << "landscape";
        ASSERT_GE(p.lines.size(), 4);
        EXPECT_EQ(p.lines.first().text, names[i].simplified()) << "the name opens the page, in list order";
        EXPECT_TRUE(p.lines.last().text.startsWith("Glass Type:")) << "the glass line closes it";
        EXPECT_LT(p.lines.last().yMax, p.height);
        // The lead-in puts the name well down the sheet, the same on every card.
        EXPECT_NEAR(p.lines.first().yMin, pages[0].lines.first().yMin, 0.01);
        EXPECT_LE(77 * p.pitch, card) << "77 characters fit the card's 5 inches";
        for (const Line& l : p.lines) EXPECT_LE(l.xMax - p.lines.first().xMin, card + 4 * p.pitch) << l.text.toStdString();
    }
    EXPECT_GT(pages[0].lines.first().yMin, pages[0].height / 2);
}
