/*
 * Tests platform helpers under the shared fixture: the code page mapping, the program folder and
 * settings, scripted message boxes and the report of unmet scripts, whole-file replacement under a
 * simulated full disk, and showing outside text as plain characters. The scripts stand in for
 * modal windows, message boxes and common dialogs. Queued answers are taken in order, and whatever
 * is left unanswered or unused is reported through UnmetScripts. Tests that need a real widget
 * uninstall its script and install it again before they end.
 */
#include "CodePage.h"
#include "CommonDialog.h"
#include "HandlerGuard.h"
#include "ListBox.h"
#include "Modal.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StatusBar.h"
#include "TestFixture.h"
#include "VisibleText.h"
#include "WholeFile.h"
#include "FullDisk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

using PlatformTest = PourwiseTest;

TEST_F(PlatformTest, CodePageRoundTripsEveryByte) {
    // Every byte from 0 to 255 must map to a character and back to the same byte, so the mapping
    // is one-to-one over the whole page.
    for (int b = 0; b < 256; ++b) {
        const QChar c = CodePage::ansiChar(b);
        EXPECT_EQ(CodePage::ansiCode(c), b) << b;
    }
    EXPECT_EQ(CodePage::ansiChar(0x80), QChar(0x20AC));   // euro sign
    // A character outside the page maps to '?'.
    EXPECT_EQ(CodePage::ansiCode(QChar(0x0100)), int('?'));  // outside the page
    EXPECT_EQ(CodePage::toUnicode(CodePage::fromUnicode(QString::fromUtf8("Crème"))), QString::fromUtf8("Crème"));
}

TEST_F(PlatformTest, ProgramFolderAndSettingsFollowTheOverride) {
    // Backslash paths are joined under the program folder with forward slashes, so "\Images\3.gif"
    // becomes home() + "/Images/3.gif".
    EXPECT_EQ(ProgramFolder(), home());
    EXPECT_EQ(ProgramFile("\\Images\\3.gif"), home() + "/Images/3.gif");
    EXPECT_EQ(ProgramSettings::databasePassword().size(), 9);
    // With no ini file present, the submit port is 80.
    EXPECT_EQ(ProgramSettings::submitPort(), 80);

    QFile ini(home() + "/Pourwise.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Exchange]\nBaseAddress=http://127.0.0.1:8123/\n");
    ini.close();
    // reload reads the ini file again; the base address loses its trailing slash, and the submit
    // port is taken from the port in that address.
    ProgramSettings::reload();
    EXPECT_EQ(ProgramSettings::exchangeBaseUrl(), "http://127.0.0.1:8123");
    EXPECT_EQ(ProgramSettings::submitPort(), 8123);
}

TEST_F(PlatformTest, ScriptedMessageBoxesRecordAndAnswer) {
    MsgBoxScript::queueAnswer(vbNo);
    EXPECT_EQ(MsgBox("Delete?", vbYesNo, "Delete Confirmation"), vbNo);
    // An unanswered box returns its first button and is still recorded, which is why shown() holds
    // two entries.
    EXPECT_EQ(MsgBox("Done"), vbOK);  // no queued answer: the first button
    ASSERT_EQ(MsgBoxScript::shown().size(), 2);
    EXPECT_EQ(MsgBoxScript::shown()[1].title, "Pourwise");  // no title: the application title
}

// Whatever a test left unanswered, did not expect or queued in vain fails
// it at its end, named with the line that queued it.
TEST_F(PlatformTest, ScriptsNameWhatWasUnansweredUnexpectedOrUnused) {
    // Met: an expected error, in the order expected.
    MsgBoxScript::expectError("'53'");
    // The guard reports the thrown error as a message box marked as an error, and its text
    // contains the expected "'53'".
    RunGuarded([] { throw RuntimeError(Err::FileNotFound); });
    EXPECT_TRUE(UnmetScripts().isEmpty());
    EXPECT_TRUE(MsgBoxScript::shown().last().error);

    // Each of the following steps leaves one unmet entry: a window with no answer, a message box
    // with no answer, unexpected errors, a printer dialog with no answer, and queued answers that
    // nothing takes.
    QDialog window;
    ShowModal(window);
    EXPECT_EQ(MsgBox("Delete?", vbYesNo), vbYes);
    RunGuarded([] { throw std::runtime_error("stopped"); });
    // This expectation stays unmet because the next error has different text, so that error is
    // also reported as unexpected.
    MsgBoxScript::expectError("disk full");  // the error that comes is another
    RunGuarded([] { throw std::runtime_error("no such table"); });
    CD1().ShowPrinter();
    // line is the line number of the queue call below; at(offset) builds the "queued at" suffix
    // for an entry queued offset lines away, so the expectError four lines above uses at(-4).
    const int line = __LINE__ + 1;
    ModalScript::queue("frmFind", [](QDialog&) {});
    MsgBoxScript::queueAnswer(vbNo);
    CommonDialogScript::queueFileName("/p/a.txt");
    CommonDialogScript::queueColor(0xFF8000);
    const auto at = [&](int offset) { return QStringLiteral("(queued at PlatformTests.cpp:%1)").arg(line + offset); };
    // The entries are grouped by script: modal windows first, then message boxes, then common
    // dialogs.
    EXPECT_EQ(UnmetScripts(),
              QStringList({"modal window opened without a scripted answer: QDialog",
                           "scripted modal window that never opened: frmFind " + at(0),
                           "message box asked without a scripted answer: Delete?",
                           "error reported by a handler's guard, not expected (MsgBoxScript::expectError): stopped",
                           "error reported by a handler's guard, not expected (MsgBoxScript::expectError): no such table",
                           "scripted message box that never showed: answer No " + at(1),
                           "scripted message box that never showed: expected error \"disk full\" " + at(-4),
                           "printer dialog shown without a scripted answer (CommonDialogScript::queueCancel() scripts a cancel)",
                           "scripted common dialog answer that no dialog took: file name \"/p/a.txt\" " + at(2),
                           "scripted common dialog answer that no dialog took: colour ff8000 " + at(3)}));
    // Expected here: start the scripts afresh.
    ModalScript::install();
    MsgBoxScript::install();
    CommonDialogScript::install();
}

TEST_F(PlatformTest, AFileIsReplacedWholeOrKeptAsItWas) {
    const QString path = home() + "/list.txt";
    // The old content is 300 bytes and the new content 1000 bytes, both above FullDisk's default
    // limit of 256 bytes.
    const QByteArray old(300, 'o');
    ASSERT_EQ(WriteWholeFile(path, old), QString());
    const QByteArray longer(1000, 'n');
    QString failure;
    {
        // The limit holds only inside this block, so the later checks and writes run without it.
        FullDisk full;
        failure = WriteWholeFile(path, longer);
    }
    EXPECT_FALSE(failure.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed write leaves the old file intact, so the file is either replaced whole or kept as
    // it was.
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(home()).entryList(QDir::Files), QStringList({"list.txt"}));  // nothing left beside it

    // Without the limit, the same replacement succeeds and returns an empty string.
    EXPECT_EQ(WriteWholeFile(path, longer), QString());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), longer);
}

// A server's answer, a listing or a document can hold markup and controls:
// wherever the program shows them, they show as the characters they are.
TEST_F(PlatformTest, OutsideTextShowsAsPlainTextWithItsControlsVisible) {
    const QString markup = "<a href=\"http://phish.invalid/\">Click</a><h1>Accepted</h1>";
    // Each case holds the input, the result of VisibleText and the result of VisibleLines.
    // VisibleText turns every control character into '?', including CR, LF, tab, DEL, U+0085 and
    // U+2028/2029. VisibleLines keeps CR, LF and tab.
    struct Case { QString text, visible, lines; } cases[] = {
        {markup, markup, markup},
        {QString("Unexpected '\x01'."), "Unexpected '?'.", "Unexpected '?'."},
        {QString("a\r\nb\tc\x7f"), "a??b?c?", QString("a\r\nb\tc?")},
        {QString("C1 \u0085, lines \u2028\u2029"), "C1 ?, lines ??", "C1 ?, lines ??"},
        {QString::fromUtf8("Crème brûlée & <cold>"), QString::fromUtf8("Crème brûlée & <cold>"), QString::fromUtf8("Crème brûlée & <cold>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleText(c.text), c.visible) << c.text.toStdString();
        EXPECT_EQ(VisibleLines(c.text), c.lines) << c.text.toStdString();
    }

    // The real box: its prompt is plain text, tags and all.
    MsgBoxScript::uninstall();
    QString shownText;
    Qt::TextFormat format = Qt::RichText;
    QTimer poll;
    // The timer reads the real box's label text and format, then clicks the first button to end
    // its modal loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            shownText = label->text();
            format = label->textFormat();
        }
        box->buttons().value(0)->click();
    });
    poll.start(10);
    // The expected text keeps the CR LF line breaks but shows \x01 as '?', as VisibleLines does.
    MsgBox("The drink database answered \"HTTP/1.1 500 " + markup + "\x01\".\r\n\r\nTry again.", vbOKOnly, "Drink Submission");
    // The timer is stopped before the script is installed again.
    poll.stop();
    MsgBoxScript::install();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownText, "The drink database answered \"HTTP/1.1 500 " + markup + "?\".\r\n\r\nTry again.");

    // A status bar's panels likewise.
    PanelStatusBar bar;
    bar.setPanels({100, 50});
    bar.setPanelText(1, "Update failed: " + markup + "\x01");
    EXPECT_EQ(bar.panelText(1), "Update failed: " + markup + "?");
    // Every panel label is set to plain text, so the markup is never rendered.
    for (const QLabel* panel : bar.findChildren<QLabel*>()) EXPECT_EQ(panel->textFormat(), Qt::PlainText);

    // A list shows an imported name's controls, yet keeps the name itself
    // for finding the drink.
    ListBox list;
    list.setSorted(true);
    const QString name("KIR\x01 ROYAL");
    list.AddItems({"ZOMBIE", name});
    list.setListIndex(0);
    // Text returns the stored name with its control character intact; only the displayed entry
    // shows '?'.
    EXPECT_EQ(list.Text(), name);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "KIR? ROYAL");
    // "A" sorts ahead of the selected entry and moves it down, yet the selection follows the entry
    // by its name.
    list.AddItem("A");  // a merge keeps the selected entry by its name
    EXPECT_EQ(list.Text(), name);
}
