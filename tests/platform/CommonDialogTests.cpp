/*
 * Tests the common dialog wrapper: how filter strings become name filters, how scripted cancels
 * and answers reach ShowOpen, ShowColor and ShowPrinter, and what the real printer dialog offers.
 * The fixture installs the common dialog script before each test and removes it after. While it is
 * installed, each show takes the next queued answer and is recorded in shown(). The last test
 * uninstalls the script so the real QPrintDialog opens; a polling timer inspects that dialog and
 * then rejects it.
 */
#include "CommonDialog.h"
#include "RuntimeError.h"
#include "TestFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>
#include <stdexcept>

// The order matters: the base fixture is set up before the script is installed, and the script is
// removed before the base is torn down, so the script lives only inside the base fixture's
// lifetime.
class CommonDialogTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        CommonDialogScript::install();
    }
    void TearDown() override {
        CommonDialogScript::uninstall();
        PourwiseTest::TearDown();
    }
};

TEST(CommonDialogFilter, PairsBecomeNameFilters) {
    // Each "name|patterns" pair becomes "name (patterns)", with semicolons turned into spaces;
    // patterns are kept as written, so "**.jpg" stays as it is.
    EXPECT_EQ(NameFilters("Picture Files|*.bmp;*.gif;**.jpg;*.jepg;*.ico;*.cur;*.rle;*.wmf;*.emf"),
              QStringList({"Picture Files (*.bmp *.gif **.jpg *.jepg *.ico *.cur *.rle *.wmf *.emf)"}));
    EXPECT_EQ(NameFilters("Text|*.txt|All|*.*"), QStringList({"Text (*.txt)", "All (*.*)"}));
    EXPECT_TRUE(NameFilters("").isEmpty());
}

TEST_F(CommonDialogTest, CancelThrowsOnlyWhenAsked) {
    struct Case {
        const char* name;
        void (CommonDialog::*show)();
    } cases[] = {
        {"open", &CommonDialog::ShowOpen},
        {"color", &CommonDialog::ShowColor},
        {"printer", &CommonDialog::ShowPrinter},
    };
    // The same dialog object serves every case, so the properties are set again at the top of each
    // loop.
    CommonDialog& cd = CD1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These values are set before the shows so the checks after the cancels can prove that a
        // cancelled dialog leaves FileName, Color and Copies as they were.
        cd.FileName = "/kept.jpg";
        cd.Color = 0x123456;
        cd.Copies = 3;

        cd.CancelError = false;
        CommonDialogScript::queueCancel();
        EXPECT_NO_THROW((cd.*c.show)());

        cd.CancelError = true;
        CommonDialogScript::queueCancel();
        try {
            (cd.*c.show)();
            ADD_FAILURE() << "a cancel must raise";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::Cancelled);
        }
        EXPECT_EQ(cd.FileName, "/kept.jpg");
        EXPECT_EQ(cd.Color, 0x123456u);
        EXPECT_EQ(cd.Copies, 3);
    }
    // There are two shows per case over three cases, giving 6; cancelled shows are recorded as
    // well.
    EXPECT_EQ(CommonDialogScript::shown().size(), 6);
}

TEST_F(CommonDialogTest, AnswersSetThePropertiesAndShowsAreRecorded) {
    CommonDialog& cd = CD1();
    cd.Filter = "Text|*.txt";
    cd.Flags = 0x18000C;
    cd.CancelError = true;
    // The answers are queued in the same order as the shows, because each show takes the answer at
    // the head of the queue.
    CommonDialogScript::queueFileName("/p/a.txt");
    CommonDialogScript::queueColor(0xFF8000);
    CommonDialogScript::queuePrinter(4, "Bar Printer");
    cd.ShowOpen();
    cd.ShowColor();
    cd.ShowPrinter();
    EXPECT_EQ(cd.FileName, "/p/a.txt");
    EXPECT_EQ(cd.Color, 0xFF8000u);
    EXPECT_EQ(cd.Copies, 4);
    EXPECT_EQ(cd.PrinterName, "Bar Printer");

    const QList<ShownCommonDialog>& shown = CommonDialogScript::shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, "open");
    EXPECT_EQ(shown[0].filter, "Text|*.txt");
    EXPECT_EQ(shown[2].kind, "printer");
    EXPECT_EQ(shown[2].flags, 0x18000C);
    EXPECT_TRUE(shown[2].printerDefault);

    // An answer meant for another dialog is a mistake in the test script.
    CommonDialogScript::queueColor(0);
    // A colour answer at the head of the queue when an open dialog shows is a logic_error, not a
    // cancel and not a RuntimeError.
    EXPECT_THROW(cd.ShowOpen(), std::logic_error);

    // Installing starts from the defaults again.
    CommonDialogScript::install();
    // Installing again, even in the middle of a test, resets CD1 to its defaults.
    EXPECT_FALSE(CD1().CancelError);
    EXPECT_TRUE(CD1().FileName.isEmpty());
    EXPECT_EQ(CD1().Copies, 1);
}

TEST_F(CommonDialogTest, ThePrinterDialogOffersNoPageChoiceButPrintingToFile) {
    // Without the script the real dialog opens; with CancelError true, rejecting it raises a
    // RuntimeError, which look expects.
    CommonDialogScript::uninstall();
    CommonDialog& cd = CD1();
    cd.CancelError = true;
    struct Seen {
        bool shown = false;
        QStringList pageChoices;  // page controls the user can reach
        bool toFile = false;
    };
    // look sets Flags, shows the printer dialog, and returns what the timer saw while
    // ShowPrinter's modal loop was running.
    const auto look = [](qint32 flags) {
        Seen seen;
        QTimer poll;
        // The timer fires every 10 ms and does nothing until a QPrintDialog is the active modal
        // widget; it then stops itself, so it inspects the dialog only once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            poll.stop();
            seen.shown = true;
            // The options pane may be folded away: reachable means not hidden
            // inside the pane and enabled.
            auto* range = dlg->findChild<QWidget*>("gbPrintRange");
            for (const char* name : {"printRange", "pagesRadioButton", "pagesLineEdit"}) {
                auto* w = dlg->findChild<QWidget*>(name);
                // A page control counts only if the print range group exists and the control is
                // both visible relative to that group's parent and enabled.
                if (range && w && w->isVisibleTo(range->parentWidget()) && w->isEnabled()) seen.pageChoices << name;
            }
            if (auto* printers = dlg->findChild<QComboBox*>("printers"))
                seen.toFile = printers->findText("Print to File (PDF)") >= 0;
            // Rejecting ends the modal loop, so the EXPECT_THROW around ShowPrinter returns.
            dlg->reject();
        });
        poll.start(10);
        CD1().Flags = flags;
        EXPECT_THROW(CD1().ShowPrinter(), RuntimeError);
        return seen;
    };
    const Seen off = look(0x18000C);
    ASSERT_TRUE(off.shown);
    EXPECT_TRUE(off.pageChoices.isEmpty()) << off.pageChoices.join(", ").toStdString();
    EXPECT_TRUE(off.toFile) << "print to file stays: it is the only way to print without a printer";
    // Without the flag the page choices are the dialog's own.
    const Seen on = look(0);
    // With flags 0, at least one page control must be reachable.
    EXPECT_FALSE(on.pageChoices.isEmpty());
}
