/*
 * These tests cover the print selection window and the main window's print menu items, using the
 * recording printer. For list prints they check the bytes written to print.que; for cards and
 * copies they check the lines of each recorded document. They also cover the lead-in for each
 * side, the handling of cancelled dialogs, failures and deleted drinks, and the main window's
 * appending queue. The helpers select rows by name in the window's entries and run Timer1_Timer,
 * so the buttons follow at once. They then queue the printer dialog's answer and click a button.
 */
#include "ListsFixture.h"
#include "MainPrintCommands.h"
#include "frmPrintList.h"
#include "UnderDialog.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

class PrintListTest : public ListsTest {
protected:
    frmPrintList& window() { return Forms::get<frmPrintList>(); }
    // Replaces the selection with the named rows. A missing name fails the test and returns from
    // this helper before the timer call.
    void selectDrinks(frmPrintList& w, const QStringList& names) {
        QListView* list = w.lstPrintDrinks();
        list->selectionModel()->clearSelection();
        for (const QString& n : names) {
            const int row = int(w.entries().indexOf(n));
            ASSERT_GE(row, 0) << n.toStdString();
            list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
        }
        w.Timer1_Timer();
    }
    // copies is the count the printer dialog answers with. The queue file's bytes are returned.
    QByteArray printSelected(const QStringList& names, int copies = 1) {
        frmPrintList& w = window();
        selectDrinks(w, names);
        CommonDialogScript::queuePrinter(copies);
        w.findChild<QPushButton*>("cmdPrintRegular")->click();
        return queueBytes();
    }
    // The expected recorded lines of a card: leadIn lines of six blanks, the name indented four,
    // then the body. card("KIR", 43, body) has 44 + body.size() lines.
    static QStringList card(const QString& name, int leadIn, const QStringList& body) {
        return QStringList(leadIn, "      ") + QStringList{"    " + name} + body;
    }
};

TEST_F(PrintListTest, LoadCopiesTheMainListAndTheTimerFollowsTheSelection) {
    frmPrintList& w = window();
    EXPECT_EQ(w.windowTitle(), "Drink Print Selection");
    // The window takes the main list's entries when it loads.
    EXPECT_EQ(w.entries(), entries(*main));
    EXPECT_TRUE(w.selectedRows().isEmpty());
    const QList<QWidget*> controls = {w.findChild<QPushButton*>("cmdPrintRegular"), w.findChild<QPushButton*>("cmdPrintIndex"),
                                      w.findChild<QRadioButton*>("OptionLeftPrint"), w.findChild<QRadioButton*>("OptionRightPrint")};
    const auto enabled = [&] {
        int n = 0;
        for (QWidget* c : controls) n += c->isEnabled();
        return n;
    };
    // The two print buttons and both side options stay off while nothing is selected.
    EXPECT_EQ(enabled(), 0);
    EXPECT_TRUE(w.findChild<QRadioButton*>("OptionLeftPrint")->isChecked());

    // Selects every row; the buttons change only when the timer handler runs.
    w.Command1_Click();
    EXPECT_EQ(w.selectedRows().size(), entries(*main).size());
    w.Timer1_Timer();
    EXPECT_EQ(enabled(), 4);
    // Clears the selection.
    w.Command2_Click();
    w.Timer1_Timer();
    EXPECT_EQ(enabled(), 0);
    // A 500 ms timer keeps running, so selection changes reach the buttons without a direct call.
    EXPECT_EQ(w.Timer1.interval(), 500);
    EXPECT_TRUE(w.Timer1.isActive());
}

// Each block is an empty line, the name indented four, then each ingredient indented five, where
// an empty amount leaves only the ingredient. Then come "Description:", the directions indented
// seven followed by a line of seven blanks, the glass line and two empty lines. Empty directions
// add no lines under "Description:".
TEST_F(PrintListTest, QueueHoldsEachSelectedDrinkInItsLineLayout) {
    addDrink("PLAIN", "", {{"1 oz", "Gin"}, {"", "Tonic Water"}});
    addDrink("SHAKEN", "Shake well.", {{"2 oz", "Vodka"}});
    const QByteArray bytes = printSelected({"SHAKEN", "PLAIN"});
    // In list order, whatever the order of selection.
    EXPECT_EQ(bytes, QByteArray("\r\n    PLAIN\r\n     1 oz Gin\r\n      Tonic Water\r\n     Description:\r\n"
                                "     Glass Type: Cocktail Glass\r\n\r\n\r\n"
                                "\r\n    SHAKEN\r\n     2 oz Vodka\r\n     Description:\r\n       Shake well.\r\n       \r\n"
                                "     Glass Type: Cocktail Glass\r\n\r\n\r\n"));
}

// A 70-character line stays whole, a 71st character wraps at the last blank, and a single
// 75-character word is cut at 70.
TEST_F(PrintListTest, LongDirectionsWrapInTheQueue) {
    const QString words = QString("word ").repeated(13) + "abcde";  // 70
    addDrink("SEVENTY", words, {});
    addDrink("SEVENTY ONE", words + "f", {});
    addDrink("LONG WORD", QString(75, 'w'), {});
    struct Case {
        QString drink;
        QByteArray directions;
    };
    const QList<Case> cases = {
        {"SEVENTY", "       " + words.toLatin1() + "\r\n       \r\n"},
        {"SEVENTY ONE", "       " + QString("word ").repeated(13).toLatin1() + "\r\n       abcdef\r\n       \r\n"},
        {"LONG WORD", "       " + QByteArray(70, 'w') + "\r\n       wwwww\r\n       \r\n"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = printSelected({c.drink});
        const QByteArray expected = "\r\n    " + c.drink.toLatin1() + "\r\n     Description:\r\n" + c.directions +
                                    "     Glass Type: Cocktail Glass\r\n\r\n\r\n";
        EXPECT_EQ(bytes, expected) << c.drink.toStdString();
    }
}

TEST_F(PrintListTest, WesternCharactersAreWrittenAsSingleBytes) {
    const QByteArray bytes = printSelected({"KIR"});
    // \xE8 is the Latin-1 byte for è, one byte per character.
    EXPECT_TRUE(bytes.contains("     1/2 oz Cr\xE8me De Cassis\r\n"));
    EXPECT_TRUE(bytes.contains("       Pour the cr\xE8me de cassis, top with wine.\r\n"));
}

// Each copy is one document: an empty first line, then each queue line indented three blanks
// without its CR. Three copies give three equal documents.
TEST_F(PrintListTest, EachCopyIsADocumentOfTheQueueLines) {
    const QByteArray bytes = printSelected({"GIN AND TONIC", "SCREWDRIVER"}, 3);
    QStringList expected{""};
    for (const QByteArray& line : bytes.split('\n')) expected << "   " + QString::fromLatin1(line).remove('\r');
    // split leaves an empty piece after the final LF, which is not a line.
    expected.removeLast();  // nothing after the last line end
    ASSERT_EQ(printed().size(), 3);
    for (const PrintedDocument& d : printed()) EXPECT_EQ(d.lines, expected);
    EXPECT_NE(Forms::find<frmPrintList>(), nullptr) << "printing leaves the window open";
}

// The queue is written before the dialog, so cancelling leaves it in place.
TEST_F(PrintListTest, ACancelledDialogPrintsNothingButKeepsTheQueue) {
    frmPrintList& w = window();
    selectDrinks(w, {"KIR"});
    CommonDialogScript::queueCancel();
    w.cmdPrintRegular_Click();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(queueBytes().startsWith("\r\n    KIR\r\n"));
}

TEST_F(PrintListTest, AQueueThatCannotBeWrittenOrReadIsReportedAndNothingPrinted) {
    // A folder under the queue's name makes the file impossible to create. The error comes before
    // any printer dialog.
    QDir(home()).mkdir("print.que");  // the file cannot be made
    frmPrintList& w = window();
    selectDrinks(w, {"KIR"});
    MsgBoxScript::expectError("could not be written");
    w.findChild<QPushButton*>("cmdPrintRegular")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("print.que")) << messages().first().toStdString();
    EXPECT_TRUE(CommonDialogScript::shown().isEmpty());
    EXPECT_TRUE(printed().isEmpty());

    // The queue gone between writing and printing.
    QDir(home()).rmdir("print.que");
    // Prints a default QueueFile directly. Even with two copies answered, the missing file gives a
    // message and nothing prints.
    CommonDialogScript::queuePrinter(2);
    MsgBoxScript::expectError("was not found");
    RunGuarded([&] {
        QueueFile none;
        PrintQueueFile(none);
    });
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().contains("was not found")) << messages().last().toStdString();
    EXPECT_TRUE(printed().isEmpty());
}

TEST_F(PrintListTest, ADrinkGoneSinceTheSnapshotIsLeftOutWithAMessage) {
    frmPrintList& w = window();
    selectDrinks(w, {"KIR", "MANHATTAN"});
    // The drink is deleted after selection, so only the snapshot still lists it. It is named in a
    // message and left out, and the other drink still prints.
    ExecuteSQL("DELETE FROM Drinks WHERE ID = ?", {DrinkIdOf("KIR")});
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintRegular_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("KIR"));
    EXPECT_FALSE(queueBytes().contains("KIR"));
    EXPECT_TRUE(queueBytes().contains("MANHATTAN"));
    EXPECT_EQ(printed().size(), 1);
}

TEST_F(PrintListTest, CardsCarryTheLeadInOfTheirSideAndTheMainWindowsRecipe) {
    addDrink("LONG DIRECTIONS", QString("abc ").repeated(25), {{"1 oz", "Gin"}, {"", "Celery"}});
    frmPrintList& w = window();
    selectDrinks(w, {"LONG DIRECTIONS", "KIR", "VIRGIN MARY"});
    CommonDialogScript::queuePrinter(2);
    w.findChild<QPushButton*>("cmdPrintIndex")->click();

    // Two copies were answered, yet each drink gives a single card.
    ASSERT_EQ(printed().size(), 3) << "one card a drink, one copy";
    const QString first77 = QString("abc ").repeated(20);  // 80: the blank at 80 is the first past 76
    EXPECT_EQ(printed()[0].lines, card("KIR", 43, {"     1/2 oz Crème De Cassis", "     5 oz White Wine", "     Description:",
                                                    "     Pour the crème de cassis, top with wine.", "      ",
                                                    "     Glass Type: Unknown Glass"}));
    EXPECT_EQ(printed()[1].lines, card("LONG DIRECTIONS", 43, {"     1 oz Gin", "     Celery", "     Description:",
                                                                "     " + first77, "     " + QString("abc ").repeated(5),
                                                                "      ", "     Glass Type: Cocktail Glass"}));
    // A line break in the directions is printed as it stands.
    EXPECT_EQ(printed()[2].lines.mid(43 + 5, 2), QStringList({"     Stir with ice.", "Garnish with celery."}));
    for (const PrintedDocument& d : printed()) {
        // Each card records orientation 2 and zoom 100.
        EXPECT_EQ(d.orientation, 2);
        EXPECT_EQ(d.zoom, 100);
    }
    EXPECT_EQ(DrinkList(*main)->Text(), "VIRGIN MARY") << "the last card's drink stays shown";
    EXPECT_EQ(TheMainWindow()->shownRecipe().name, "VIRGIN MARY");

    printed().clear();
    w.findChild<QRadioButton*>("OptionRightPrint")->setChecked(true);
    selectDrinks(w, {"KIR"});
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    ASSERT_EQ(printed().size(), 1);
    // The right side's lead-in is 121 lines.
    EXPECT_EQ(printed()[0].lines.mid(0, 122), card("KIR", 121, {}));
}

TEST_F(PrintListTest, EmptyDirectionsOnACardAndACancelledCardDialog) {
    addDrink("DRY", "", {{"2 oz", "Gin"}});
    frmPrintList& w = window();
    selectDrinks(w, {"DRY"});
    CommonDialogScript::queueCancel();
    w.cmdPrintIndex_Click();
    EXPECT_TRUE(printed().isEmpty());

    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    ASSERT_EQ(printed().size(), 1);
    // Unlike the queue, a card keeps a line of five blanks for empty directions, followed by the
    // six-blank line.
    EXPECT_EQ(printed()[0].lines, card("DRY", 43, {"     2 oz Gin", "     Description:", "     ", "      ",
                                                   "     Glass Type: Cocktail Glass"}));
}

TEST_F(PrintListTest, PrintOpensModallyAndTheHiddenItemModelessly) {
    // The scripted handler presses Command3 inside the modal window, closing it, and processEvents
    // lets it go.
    ModalScript::queue("frmPrintList", [](QDialog& d) { d.findChild<QPushButton*>("Command3")->click(); });
    MenuItem(*main, "mnuPrint")->trigger();
    EXPECT_EQ(ModalScript::shown(), QStringList({"frmPrintList"}));
    QApplication::processEvents();
    EXPECT_EQ(Forms::find<frmPrintList>(), nullptr);

    // The hidden item opens the same window modelessly; no second modal shows.
    MenuItem(*main, "mnuDrinkList")->trigger();
    frmPrintList* w = Forms::find<frmPrintList>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(ModalScript::shown().size(), 1);
}

// The first add after a close starts the queue afresh. Later adds append, and clearing closes the
// queue but keeps its bytes.
TEST_F(PrintListTest, TheMainQueueAppendsUntilClearedAndThenStartsAfresh) {
    QAction* add = MenuItem(*main, "mnuAddPrint");
    QAction* clear = MenuItem(*main, "mnuClearQueue");
    {
        QFile old(home() + "/print.que");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // No drink shown: nothing happens.
    add->trigger();
    // With no drink shown, the old file stays untouched and the queue stays closed.
    EXPECT_EQ(TheMainWindow()->printQueueOpen(), false);
    EXPECT_EQ(queueBytes(), "old");

    select(*main, "SCREWDRIVER");
    add->trigger();
    EXPECT_EQ(TheMainWindow()->printQueueOpen(), true);
    select(*main, "VIRGIN MARY");
    add->trigger();
    const QByteArray screwdriver = "\r\n    SCREWDRIVER\r\n     1 1/2 oz Vodka\r\n     Top with Orange Juice\r\n"
                                   "     Description:\r\n       Build over ice.\r\n       \r\n"
                                   "     Glass Type: Highball Glass\r\n\r\n\r\n";
    EXPECT_TRUE(queueBytes().startsWith(screwdriver));
    EXPECT_TRUE(queueBytes().mid(screwdriver.size()).startsWith("\r\n    VIRGIN MARY\r\n     4 oz Tomato Juice\r\n"));

    clear->trigger();
    EXPECT_EQ(TheMainWindow()->printQueueOpen(), false);
    const QByteArray both = queueBytes();
    EXPECT_TRUE(both.endsWith("Glass Type: Highball Glass\r\n\r\n\r\n")) << "clearing keeps what was written";

    select(*main, "SCREWDRIVER");
    add->trigger();
    // The next add after the clear overwrote the file with one block.
    EXPECT_EQ(queueBytes(), screwdriver);
    clear->trigger();
}

TEST_F(PrintListTest, TheMainCardItemPrintsTheShownDrinkOnALeftCard) {
    QAction* item = MenuItem(*main, "mnuPrintIndex");
    // Nothing shown: the dialog, then nothing.
    CommonDialogScript::queuePrinter(1);
    // With nothing shown the dialog still appears, but nothing prints.
    item->trigger();
    EXPECT_EQ(CommonDialogScript::shown().size(), 1);
    EXPECT_TRUE(printed().isEmpty());

    select(*main, "GIN AND TONIC");
    CommonDialogScript::queueCancel();
    item->trigger();
    EXPECT_TRUE(printed().isEmpty());
    // Even a cancelled card resets the printer to orientation 0 and zoom 100.
    EXPECT_EQ(SystemPrinter().Orientation, 0) << "a card's settings end with its command, even a cancelled one";
    EXPECT_EQ(SystemPrinter().Zoom, 100);

    // Four copies are answered, but the card prints once.
    CommonDialogScript::queuePrinter(4);
    item->trigger();
    ASSERT_EQ(printed().size(), 1);
    EXPECT_EQ(printed()[0].orientation, 2);
    EXPECT_EQ(printed()[0].lines, card("GIN AND TONIC", 43, {"     2 oz Gin", "     4 oz Tonic Water", "     Description:",
                                                             "     Build over ice.", "      ",
                                                             "     Glass Type: Highball Glass"}));
}

TEST_F(PrintListTest, APrinterFailureIsReportedAndEndsThePrinting) {
    frmPrintList& w = window();
    selectDrinks(w, {"KIR"});
    CommonDialogScript::queuePrinter(2);
    // The recorder fails the next line. The error is shown, no document counts as printed, and the
    // window stays open.
    PrinterScript::failNextLine();
    MsgBoxScript::expectError("Printer error");
    w.findChild<QPushButton*>("cmdPrintRegular")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("Printer error")) << messages().first().toStdString();
    EXPECT_TRUE(printed().isEmpty()) << "no copy is counted as printed";
    EXPECT_NE(Forms::find<frmPrintList>(), nullptr);
}

TEST_F(PrintListTest, ListsPrintedAfterACardUseTheDialogsSettings) {
    frmPrintList& w = window();
    selectDrinks(w, {"KIR"});
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintIndex_Click();
    select(*main, "KIR");
    CommonDialogScript::queuePrinter(1);
    MenuItem(*main, "mnuPrintIndex")->trigger();
    CommonDialogScript::queuePrinter(1);
    w.cmdPrintRegular_Click();
    ASSERT_EQ(printed().size(), 3);
    EXPECT_EQ(printed()[0].orientation, 2);
    EXPECT_EQ(printed()[1].orientation, 2);
    // Two cards came first, from the window and from the menu, yet the list print uses the
    // dialog's orientation.
    EXPECT_EQ(printed()[2].orientation, 0) << "0 is what the printer dialog chose";
    EXPECT_EQ(printed()[2].zoom, 100);
}

TEST_F(PrintListTest, WhenEverySelectedDrinkHasGoneNothingIsPrintedAndNoDialogShown) {
    {
        QFile old(home() + "/print.que");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    frmPrintList& w = window();
    selectDrinks(w, {"KIR", "MANHATTAN"});
    ExecuteSQL("DELETE FROM Drinks WHERE ID IN (?, ?)", {DrinkIdOf("KIR"), DrinkIdOf("MANHATTAN")});
    TheMainWindow()->reloadList();
    // Both buttons report every missing drink, with no dialog and no print.
    w.findChild<QPushButton*>("cmdPrintRegular")->click();
    w.findChild<QPushButton*>("cmdPrintIndex")->click();
    ASSERT_EQ(messages().size(), 2);
    for (const QString& m : messages()) {
        EXPECT_TRUE(m.contains("KIR") && m.contains("MANHATTAN") && m.contains("nothing was printed")) << m.toStdString();
    }
    EXPECT_TRUE(CommonDialogScript::shown().isEmpty());
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(queueBytes(), "old");
}

TEST_F(PrintListTest, ARegularPrintClosesTheMainQueueSoItsLaterBlocksAreKept) {
    QAction* add = MenuItem(*main, "mnuAddPrint");
    select(*main, "SCREWDRIVER");
    add->trigger();
    ASSERT_EQ(TheMainWindow()->printQueueOpen(), true);

    frmPrintList& w = window();
    selectDrinks(w, {"KIR"});
    CommonDialogScript::queuePrinter(1);
    // The regular print overwrites the queue and closes the main window's open queue, which
    // disables its clear item.
    w.cmdPrintRegular_Click();
    EXPECT_TRUE(queueBytes().startsWith("\r\n    KIR\r\n"));
    EXPECT_FALSE(queueBytes().contains("SCREWDRIVER"));
    EXPECT_EQ(TheMainWindow()->printQueueOpen(), false);
    EXPECT_FALSE(MenuItem(*main, "mnuClearQueue")->isEnabled());

    select(*main, "VIRGIN MARY");
    add->trigger();
    // The next add starts afresh instead of appending after KIR.
    EXPECT_TRUE(queueBytes().startsWith("\r\n    VIRGIN MARY\r\n")) << queueBytes().toStdString();
    select(*main, "GIN AND TONIC");
    add->trigger();
    EXPECT_TRUE(queueBytes().contains("\r\n    GIN AND TONIC\r\n"));
    EXPECT_FALSE(queueBytes().contains("KIR"));
}

// Exit pressed while the print dialog is open (a screen reader can): the
// window goes once the dialog has returned.
TEST_F(PrintListTest, ExitUnderThePrintDialogClosesTheWindowOnceItReturns) {
    // The recorded dialog is removed, so the real QPrintDialog opens. CloseUnderDialog returns its
    // class name after Exit is pressed under it.
    CommonDialogScript::uninstall();
    frmPrintList& w = window();
    QPointer<frmPrintList> alive(&w);
    ASSERT_TRUE(ShowActive(&w));
    selectDrinks(w, {"KIR"});
    EXPECT_EQ(CloseUnderDialog([&] { w.findChild<QPushButton*>("cmdPrintRegular")->click(); },
                               [&] { w.findChild<QPushButton*>("Command3")->click(); }),
              "QPrintDialog");
    EXPECT_EQ(Forms::find<frmPrintList>(), nullptr);
    // The deferred delete runs, so the guarded pointer shows the window object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(printed().isEmpty());  // cancelled: nothing printed
}
