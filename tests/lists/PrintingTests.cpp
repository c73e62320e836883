#include "Printer.h"
#include "Printing.h"
#include "TestFixture.h"

#include <QFile>

using PrintingTest = PourwiseTest;

TEST_F(PrintingTest, TabMovesToItsColumnOrToTheNextLineWhenAlreadyPast) {
    struct Case {
        const char* name;
        std::function<void(Printer&)> print;
        QStringList lines;
    };
    const QList<Case> cases = {
        {"from the line start", [](Printer& p) { p.PrintLine(6, "x"); }, {"     x"}},
        {"exactly at the column", [](Printer& p) { p.Print("abc"); p.Tab(4); p.Print("x"); }, {"abcx"}},
        {"before the column", [](Printer& p) { p.Print("abc"); p.Tab(6); p.Print("x"); }, {"abc  x"}},
        {"past the column", [](Printer& p) { p.Print("abcdef"); p.Tab(3); p.Print("x"); }, {"abcdef", "  x"}},
        {"tab 0 or 1 is the line start", [](Printer& p) { p.Tab(0); p.Print("x"); }, {"x"}},
        {"line breaks in the text end lines", [](Printer& p) { p.PrintLine(3, "a\r\nb\nc"); }, {"  a", "b", "c"}},
        {"an empty line", [](Printer& p) { p.EndLine(); p.PrintLine(2, "x"); }, {"", " x"}},
    };
    for (const Case& c : cases) {
        PrinterScript::documents().clear();
        Printer& p = SystemPrinter();
        c.print(p);
        p.EndDoc();
        ASSERT_EQ(PrinterScript::documents().size(), 1) << c.name;
        EXPECT_EQ(PrinterScript::documents().first().lines, c.lines) << c.name;
    }
}

TEST_F(PrintingTest, DirectionsWrapAtTheLastBlankWithinSeventyCharacters) {
    const QString seventy = QString("word ").repeated(13) + "abcde";  // 70, blanks inside
    const QString longWord = QString(75, 'w');
    struct Case {
        const char* name;
        QString text;
        QStringList pieces;
    };
    const QList<Case> cases = {
        {"empty", "", {}},
        {"exactly 70", seventy, {seventy}},
        {"71 with a blank", seventy + "f", {QString("word ").repeated(13), "abcdef"}},
        {"71 without a blank", QString(71, 'x'), {QString(70, 'x'), "x"}},
        {"a word longer than 70", longWord + " end", {QString(70, 'w'), "wwwww end"}},
        {"a blank at character 70 ends the piece", QString(69, 'a') + " b", {QString(69, 'a') + " ", "b"}},
        {"line breaks count as characters", QString(60, 'a') + "\r\nbb cc" + QString(10, 'd'),
         {QString(60, 'a') + "\r\nbb ", "cc" + QString(10, 'd')}},
    };
    for (const Case& c : cases) {
        const QStringList pieces = WrapQueueText(c.text);
        EXPECT_EQ(pieces, c.pieces) << c.name;
        EXPECT_EQ(pieces.join(QString()), c.text) << c.name << ": a character was lost or repeated";
    }
}

TEST_F(PrintingTest, CardDirectionsBreakAtTheFirstBlankPastSeventyFiveCharacters) {
    const QString seventySix = QString("abc ").repeated(18) + "abcd";  // 76, blanks inside
    const QString line77 = QString(76, 'a') + " ";
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    const QList<Case> cases = {
        {"empty prints one empty line", "", {""}},
        {"76 characters with blanks", seventySix, {seventySix}},
        {"a blank at position 77 ends the line", line77 + "next", {line77, "next"}},
        {"a blank at position 76 does not", QString(75, 'a') + " bcd", {QString(75, 'a') + " bcd"}},
        {"ending on the breaking blank leaves an empty last line", line77, {line77, ""}},
        {"no blank at all", QString(200, 'z'), {QString(200, 'z')}},
        {"two breaks", line77 + line77 + "x", {line77, line77, "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(BreakCardText(c.text), c.lines) << c.name;
}

TEST_F(PrintingTest, QueueFileWritesWesternBytesWithCrLfAndTheTabRule) {
    QueueFile q;
    q.OpenForOutput(home() + "/print.que", true);
    WritePrintQueueBlock(q, "CRÈME", {"1 oz Crème De Cassis", " Ice"}, "", "Flûte");
    q.Close();
    QFile f(home() + "/print.que");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\r\n    CR\xC8ME\r\n     1 oz Cr\xE8me De Cassis\r\n      Ice\r\n"
                                      "     Description:\r\n     Glass Type: Fl\xFBte\r\n\r\n\r\n"));
}

TEST_F(PrintingTest, AFailedWholeWriteLeavesThePreviousQueue) {
    const QString path = home() + "/print.que";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    {
        QueueFile q;
        q.OpenForOutput(path, true);
        q.PrintLine(1, "half");
        q.Discard();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old\r\n"));
}
