/*
 * Checks three things: how the printer lays out text on a line, how direction text is split for
 * the print queue and for cards, and how the queue file saves its blocks. The table-driven tests
 * run each case and tag any failure with the case name. The printing cases capture output through
 * PrinterScript. The queue-file cases write under home(). The failure tests mount a SmallDisk to
 * get real write errors, and they are skipped when the process may not mount.
 */
#include "Printer.h"
#include "Printing.h"
#include "RuntimeError.h"
#include "TestFixture.h"

#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

using PrintingTest = PourwiseTest;

// Columns count from 1. After "abc" the next column is 4, so Tab(4) adds nothing, and Tab(6) pads
// two blanks so "x" lands in column 6. After "abcdef", Tab(3) is already past its column, so it
// starts a new line padded with two blanks. PrintLine(6, "x") likewise pads five blanks.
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
        // The captured documents are cleared for each case, so the count of exactly one below
        // belongs to this case alone.
        PrinterScript::documents().clear();
        Printer& p = SystemPrinter();
        c.print(p);
        p.EndDoc();
        ASSERT_EQ(PrinterScript::documents().size(), 1) << c.name;
        EXPECT_EQ(PrinterScript::documents().first().lines, c.lines) << c.name;
    }
}

// A piece ends at the last blank within its first 70 characters, and that blank stays in the
// earlier piece. With no blank in range, the cut falls exactly at character 70. For "71 with a
// blank", the last blank is character 65, so the pieces are 65 characters and "abcdef".
TEST_F(PrintingTest, DirectionsWrapAtTheLastBlankWithinSeventyCharacters) {
    // Thirteen copies of "word " make 65 characters, plus "abcde" makes 70.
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
        // Joining the pieces must give back the input, so no break may drop or double a character.
        EXPECT_EQ(pieces.join(QString()), c.text) << c.name << ": a character was lost or repeated";
    }
}

// A line runs on past 75 characters and breaks after the first blank found at position 77 or
// later, keeping the blank. A blank at position 76 does not break. Empty text gives one empty
// line, and text ending on a breaking blank gives an empty last line.
TEST_F(PrintingTest, CardDirectionsBreakAtTheFirstBlankPastSeventyFiveCharacters) {
    // 18 copies of "abc " make 72 characters, plus "abcd" makes 76.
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

// The expected block starts with an empty line. The name is indented four blanks and each
// ingredient five, so " Ice" ends up with six. Then come a Description line, which has nothing
// after the colon because the description is empty, a Glass Type line, and two empty lines. Every
// line ends with CR LF, and each accented letter is written as one byte rather than in UTF-8.
TEST_F(PrintingTest, QueueFileWritesWesternBytesWithCrLfAndTheTabRule) {
    QueueFile q;
    q.OpenForOutput(home() + "/print.que");
    WritePrintQueueBlock(q, "CRÈME", {"1 oz Crème De Cassis", " Ice"}, "", "Flûte");
    q.Close();
    QFile f(home() + "/print.que");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\r\n    CR\xC8ME\r\n     1 oz Cr\xE8me De Cassis\r\n      Ice\r\n"
                                      "     Description:\r\n     Glass Type: Fl\xFBte\r\n\r\n\r\n"));
}

namespace {
// A file that cannot be opened yields the "<missing>" marker, so it never compares equal to the
// expected contents.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the description of the RuntimeError that Save throws, or an empty string when the save
// succeeds.
QString failedSave(QueueFile& q) {
    try {
        q.Save();
    } catch (const RuntimeError& e) {
        return e.description();
    }
    return {};
}
}  // namespace

// Each block with its 60-character description is over a hundred bytes, so 400 of them exceed the
// 16 KB disk and the first Save fails.
TEST_F(PrintingTest, AQueueThatCannotBeSavedLeavesTheFileAsItWasAndNamesTheCause) {
    SmallDisk disk(home() + "/disk");
    if (!disk.mounted) GTEST_SKIP() << "no permission to mount a small tmpfs";
    const QString path = disk.dir + "/print.que";
    writeFile(path, "old\r\n");

    QueueFile q;
    q.OpenForOutput(path);
    for (int i = 0; i < 400; ++i) WritePrintQueueBlock(q, "BIG", {"1 oz Gin"}, QString(60, 'x'), "Mug");
    const QString message = failedSave(q);
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    EXPECT_TRUE(message.contains("print.que")) << message.toStdString();
    // The old contents must survive the failed save, and the directory must hold nothing but the
    // queue file.
    EXPECT_EQ(contents(path), "old\r\n") << "a first save that fails does not empty the file";
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files), QStringList({"print.que"})) << "no temporary file is left";

    // Appending: blocks saved stay, the block the disk refused is dropped.
    q.PrintLine(1, "first");
    // Once "first" is saved, later saves add to the file.
    q.Save();
    // A 20000-character line alone is larger than the whole disk, so this save is refused.
    q.PrintLine(1, QString(20000, 'y'));
    EXPECT_TRUE(failedSave(q).contains("No space left on device"));
    EXPECT_EQ(contents(path), "first\r\n");
    q.PrintLine(1, "second");
    // Close saves the pending "second" line after the refused one was dropped.
    q.Close();
    EXPECT_EQ(contents(path), "first\r\nsecond\r\n");
}

// A failed save must name the cause, and it must not create the file.
TEST_F(PrintingTest, AQueueOnADiskThatRefusesWritingNamesTheCause) {
    SmallDisk disk(home() + "/readonly", MS_RDONLY);
    if (!disk.mounted) GTEST_SKIP() << "no permission to mount a small tmpfs";
    struct Case {
        QString dir;
        const char* cause;
    };
    QList<Case> cases = {{disk.dir, "Read-only file system"}};
    // The superuser is never refused by permissions.
    if (geteuid() != 0) {
        QDir(home()).mkdir("locked");
        // The owner may read and enter the folder but not write into it, so creating the queue
        // file there is refused.
        QFile::setPermissions(home() + "/locked", QFile::ReadOwner | QFile::ExeOwner);
        cases.append({home() + "/locked", "Permission denied"});
    }
    for (const Case& c : cases) {
        QueueFile q;
        q.OpenForOutput(c.dir + "/print.que");
        q.PrintLine(5, "KIR");
        const QString message = failedSave(q);
        EXPECT_TRUE(message.contains(c.cause)) << message.toStdString();
        EXPECT_FALSE(QFile::exists(c.dir + "/print.que"));
    }
}

// Discard drops the unsaved "half" line, and the scope ends before the check, so the earlier file
// must stay exactly as it was.
TEST_F(PrintingTest, AQueueClosedUnsavedLeavesThePreviousFile) {
    const QString path = home() + "/print.que";
    writeFile(path, "old\r\n");
    {
        QueueFile q;
        q.OpenForOutput(path);
        q.PrintLine(1, "half");
        q.Discard();
    }
    EXPECT_EQ(contents(path), "old\r\n");
}
