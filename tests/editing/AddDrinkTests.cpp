/*
 * Drives the Add Drink dialog on top of the editing fixture. Tests open the form through Forms or
 * the main menu, fill it with enter and press Save through cmdSave_Click. They then check the
 * message boxes recorded by MsgBoxScript, the focused control, the stored rows and the main
 * window's list. A refused save must leave snapshot() as it was and the form loaded. A completed
 * save unloads the form, so a test reopens it before entering the next drink.
 */
#include "EditingFixture.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "frmAddDrink.h"

#include "ProgramSettings.h"
#include "UnderDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

class AddDrinkTest : public EditingTest {
protected:
    // The form is shown without a modal loop, so a test can call cmdSave_Click directly and read
    // the boxes from MsgBoxScript.
    frmAddDrink* open() {
        auto* dialog = &Forms::get<frmAddDrink>();
        dialog->show();
        return dialog;
    }
    // A form leaves Forms::loaded as soon as it is unloaded, before its widget is deleted.
    static bool isLoaded(QWidget* w) { return Forms::loaded().contains(w); }
};

TEST_F(AddDrinkTest, MenuOpensTheEditorWithEmptyRowsAndEverySortedIngredient) {
    ExecuteSQL("UPDATE Ingredients SET Ingredient = 'angostura bitters' WHERE Ingredient = 'Bitters'");
    QStringList glasses;
    QStringList firstCombo;
    bool allCombosAlike = true;
    QList<QWidget*> chain;
    int progressMax = 0;
    // The script runs while the menu's dialog is up; values needed after it returns are copied
    // out.
    ModalScript::queue("frmAddDrink", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Add Drink");
        EXPECT_EQ(d.size(), QSize(462, 374));
        auto* glass = control<QComboBox>(&d, "cmbGlass");
        glasses = items(glass);
        // An index of -1 means no glass is preselected.
        EXPECT_EQ(glass->currentIndex(), -1);
        firstCombo = items(ingredient(&d, 1));
        for (int row = 1; row <= 12; ++row) {
            allCombosAlike = allCombosAlike && items(ingredient(&d, row)) == firstCombo;
            EXPECT_TRUE(ingredient(&d, row)->currentText().isEmpty()) << row;
            EXPECT_EQ(amount(&d, row)->toolTip(), "Enter Amount (ex. 1/2 oz)");
        }
        EXPECT_FALSE(control<ListBox>(&d, "lstHold")->isVisible());
        EXPECT_EQ(control<QPlainTextEdit>(&d, "txtDescription")->toolTip(),
                  "Enter Description (Order of ingredients, Shaken not Stirred, etc)");
        EXPECT_TRUE(control<QPushButton>(&d, "cmdSave")->isDefault());
        // The tab order runs across each row before the next one.
        QWidget* w = control<QLineEdit>(&d, "txtName");
        // 29 widgets: name and glass, 12 rows of amount and ingredient, then description, Save and
        // Exit. Unfocusable, hidden and unnamed widgets are skipped.
        for (int i = 0; i < 29; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->objectName().isEmpty())
                w = w->nextInFocusChain();
            chain << w;
        }
        progressMax = MainProgressBar(*main)->maximum();
        EXPECT_FALSE(MainProgressBar(*main)->isVisible());
        EXPECT_EQ(MainStatusBar(*main)->panelText(1), "");
    });
    MenuItem(*main, "mnuAdd")->trigger();
    ASSERT_EQ(ModalScript::shown(), QStringList{"frmAddDrink"});

    EXPECT_EQ(glasses, QStringList({"Beer Mug", "Beer Pilsner", "Brandy Snifter", "Champagne Glass", "Cocktail Glass",
                                    "Collins Glass", "Cordial Glass", "Coupette Glass", "Fish Bowl", "Highball Glass",
                                    "Hurricane Glass", "Irish Coffee Cup", "Margarita Glass", "Mason Jar",
                                    "Old Fashioned Glass", "Parfait Glass", "Pitcher", "Pousse-Cafe Cup", "Punch Bowl",
                                    "Red Wine Glass", "Sherry Glass", "Shot Glass", "Unknown Glass",
                                    "Whiskey Sour Glass", "White Wine Glass"}));
    EXPECT_EQ(firstCombo.size(), int(CountRecords("Ingredients", "")));
    EXPECT_EQ(firstCombo.first(), "angostura bitters");  // sorted without regard to case
    QStringList sorted = firstCombo;
    // The comparator is stable, so names equal but for case keep the combo's order, and any
    // difference is a real misorder.
    std::stable_sort(sorted.begin(), sorted.end(), LessNoCase);
    EXPECT_EQ(firstCombo, sorted);
    EXPECT_TRUE(allCombosAlike);
    EXPECT_EQ(progressMax, 15);
    QStringList names;
    for (QWidget* w : chain) names << w->objectName();
    QStringList expected{"txtName", "cmbGlass"};
    for (int row = 1; row <= 12; ++row) expected << QString("txtAmount%1").arg(row) << QString("cmbIngredient%1").arg(row);
    expected << "txtDescription" << "cmdSave" << "cmdExit";
    // Only the first 29 are compared, since the focus chain continues past Exit.
    EXPECT_EQ(names.mid(0, expected.size()), expected);
}

// Each failed check shows its box, puts the focus where the user must act
// and stores nothing; the dialog stays open until Exit, which stores nothing either.
TEST_F(AddDrinkTest, ChecksRunInOrderWithTheirMessagesAndFocus) {
    // Each Line is a row number, an amount and an ingredient. An empty focus means the check
    // leaves focus where the test put it.
    struct Case {
        const char* what;
        QString name;
        QString glass;
        QList<Line> lines;
        QString description;
        QString prompt;
        int buttons;
        QString title;
        QString focus;
    };
    const QString noIngredient = "Please Enter Ingredient";
    // Each case passes every earlier check so only the next one fails. "taken name" has no glass
    // yet gets the name box, which shows the name is checked before the glass. An ingredient
    // without an amount ("empty description" case) passes.
    const QList<Case> cases{
        {"blank name", "   ", "", {{3, "1 oz", ""}}, "", "Please Enter Drink Name", vbOKOnly, "Drink Name", "txtName"},
        {"taken name in another case", "  Screwdriver ", "", {}, "", "Drink Name already choosen, Please select another",
         vbOKCancel, "Repeated drink name", "txtName"},
        {"no glass", "NEW ONE", "", {{3, "1 oz", ""}}, "", "Please Enter Glass Type", vbOKOnly, "Glass Type", "cmbGlass"},
        {"amount without ingredient", "NEW ONE", "Highball Glass", {{1, "2 oz", "Gin"}, {3, "1 oz", ""}}, "",
         noIngredient, vbOKCancel, "Ingredient", "cmbIngredient3"},
        {"ingredient of blanks only", "NEW ONE", "Highball Glass", {{2, "1 oz", "   "}}, "x", noIngredient, vbOKCancel,
         "Ingredient", "cmbIngredient2"},
        {"empty description answered No", "NEW ONE", "Highball Glass", {{1, "", "Gin"}}, "  ",
         "Description Is Blank Do You Wish To Continue", vbYesNo, "Empty Decription", ""},
    };
    const QString before = snapshot();
    frmAddDrink* dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxScript::shown().clear();
        // The queued answer declines: No for the Yes/No question, Cancel otherwise.
        MsgBoxScript::queueAnswer(c.buttons == vbYesNo ? vbNo : vbCancel);
        enter(dialog, c.name, c.glass, c.lines, c.description);
        // Focus is parked on Exit so the case whose box sets no focus can be told apart.
        control<QPushButton>(dialog, "cmdExit")->setFocus();
        dialog->cmdSave_Click();
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown()[0].prompt, c.prompt);
        EXPECT_EQ(MsgBoxScript::shown()[0].buttons, c.buttons);
        EXPECT_EQ(MsgBoxScript::shown()[0].title, c.title);
        EXPECT_EQ(dialog->focusWidget()->objectName(), c.focus.isEmpty() ? "cmdExit" : c.focus);
        EXPECT_TRUE(isLoaded(dialog));
    }
    // The name is trimmed and upper case as soon as it was found given.
    EXPECT_EQ(control<QLineEdit>(dialog, "txtName")->text(), "NEW ONE");
    EXPECT_EQ(snapshot(), before);

    // QPointer becomes null once the widget is deleted, which happens only after the deferred
    // delete is delivered.
    QPointer<frmAddDrink> guard(dialog);
    control<QPushButton>(dialog, "cmdExit")->click();
    EXPECT_FALSE(isLoaded(dialog));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(entries(*main).contains("NEW ONE"));
}

TEST_F(AddDrinkTest, SaveStoresTheRecipeAndListsTheDrink) {
    // The new drink is expected to take max ID + 1.
    const qint32 expectedId = maxId("Drinks") + 1;
    frmAddDrink* dialog = open();
    // Rows 1, 5 and 12 filled; row 7 holds only blanks; row 5 has no amount.
    enter(dialog, "  margarita ", "Cocktail Glass",
          {{1, "1 1/2 oz", "Tequila"}, {5, "", "Lemon Juice"}, {7, "   ", "  "}, {12, "1/2 oz", "triple sec"}}, "");
    MsgBoxScript::queueAnswer(vbYes);  // no directions: go on
    QPointer<frmAddDrink> guard(dialog);
    dialog->cmdSave_Click();

    EXPECT_EQ(prompts(), QStringList{"Description Is Blank Do You Wish To Continue"});
    const qint32 id = FindDrinkID("MARGARITA");
    EXPECT_EQ(id, expectedId);
    EXPECT_EQ(DecodeText(drinkField(id, "Name")), "MARGARITA");
    EXPECT_EQ(drinkField(id, "GlassType").toInt(), 5);
    // A blank description is stored as NULL, not as an empty string.
    EXPECT_TRUE(drinkField(id, "Description").isNull());
    EXPECT_EQ(drinkField(id, "Favorite").toInt(), 0);
    EXPECT_EQ(drinkField(id, "Submitted").toInt(), 0);  // offered for submission
    // Row 7 holds only blanks and is dropped. Row 5's missing amount becomes NULL. 'triple sec' is
    // stored as the known 'Triple Sec', and rows are kept in order.
    EXPECT_EQ(linesOf(id), QStringList({"1 1/2 oz|Tequila", "<null>|Lemon Juice", "1/2 oz|Triple Sec"}));
    EXPECT_TRUE(entries(*main).contains("MARGARITA"));
    EXPECT_EQ(LetterIndex, ComputeLetterIndex(entries(*main)));  // the search box starts at the right entries
    EXPECT_EQ(TheMainWindow()->submissionDrink(), id);
    // The guard is still set but the form is unloaded: deletion is pending, not done.
    EXPECT_TRUE(guard && !isLoaded(guard));
}

TEST_F(AddDrinkTest, TypedNewIngredientIsCreatedOnceAndJoinsEveryCombo) {
    const qint32 nextIngredient = maxId("Ingredients") + 1;
    const int known = int(CountRecords("Ingredients", ""));
    frmAddDrink* dialog = open();
    // A known name typed in another case or with blanks around it is the known ingredient.
    enter(dialog, "BLUE ONE", "Cocktail Glass",
          {{1, "1 oz", "blue curacao"}, {2, "2 oz", "  vodka "}, {3, "1 dash", "blue curacao"}}, "Stir.");
    dialog->cmdSave_Click();

    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID, Ingredient, Substitute, NonAlcohol FROM Ingredients WHERE ID >= ?",
                                            {nextIngredient});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toInt(), nextIngredient);
    // Typed twice in lowercase, the new ingredient is stored once, in proper case, with no
    // substitute and NonAlcohol 0.
    EXPECT_EQ(rs->field(1).toString(), "Blue Curacao");
    EXPECT_TRUE(rs->field(2).isNull());
    EXPECT_EQ(rs->field(3).toInt(), 0);
    rs->moveNext();
    EXPECT_TRUE(rs->eof()) << "created twice";
    EXPECT_EQ(linesOf(FindDrinkID("BLUE ONE")), QStringList({"1 oz|Blue Curacao", "2 oz|Vodka", "1 dash|Blue Curacao"}));
    // The window is unloaded but not yet destroyed: its combos took the name as typed, once.
    for (int row = 1; row <= 12; ++row) {
        // Each of the 12 combos gains exactly one item, spelled as typed.
        EXPECT_EQ(items(ingredient(dialog, row)).size(), known + 1) << row;
        EXPECT_EQ(items(ingredient(dialog, row)).count("blue curacao"), 1) << row;
    }
}

// Directions are kept whole in the box: too long ones are refused with a
// word, counting each line end as the two characters it is stored as.
TEST_F(AddDrinkTest, DirectionsKeepTheirLineEndsAndOverLongOnesAreRefused) {
    struct Case {
        QString typed;
        QString stored;  // empty when refused
    };
    // Stored text counts each line end as \r\n. 32767 x's fit exactly. 32766 x's plus one \n store
    // 32768 characters and are refused, like 40000.
    const QList<Case> cases{
        {"Alpha\nBeta\n", "Alpha\r\nBeta\r\n"},
        {QString(32767, 'x'), QString(32767, 'x')},
        {QString(32766, 'x') + "\n", ""},
        {QString(40000, 'x'), ""},
    };
    frmAddDrink* dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        MsgBoxScript::shown().clear();
        const QString before = snapshot();
        enter(dialog, "LONG STORY", "Highball Glass", {{1, "1 oz", "Gin"}}, c.typed);
        // The box keeps the typed text; the \r\n form appears only in the stored field.
        EXPECT_EQ(control<QPlainTextEdit>(dialog, "txtDescription")->toPlainText(), c.typed);
        dialog->cmdSave_Click();
        if (c.stored.isEmpty()) {
            ASSERT_EQ(MsgBoxScript::shown().size(), 1);
            EXPECT_EQ(MsgBoxScript::shown()[0].title, "Text Too Long");
            EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("32767"));
            EXPECT_EQ(dialog->focusWidget()->objectName(), "txtDescription");
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        EXPECT_EQ(prompts(), QStringList());
        const qint32 id = FindDrinkID("LONG STORY");
        EXPECT_EQ(drinkField(id, "Description").toString(), EncodeText(c.stored));
        // The row is removed so the next case can reuse the name, and the form is reopened because
        // the save unloaded it.
        ExecuteSQL("DELETE FROM Drinks WHERE ID = ?", {id});
        dialog = open();
    }
}

// Another program may store the same name while the dialog asks its
// question: the name is checked again inside the save's transaction.
TEST_F(AddDrinkTest, ANameStoredMeanwhileByAnotherProgramIsRefused) {
    frmAddDrink* dialog = open();
    enter(dialog, "twin", "Highball Glass", {{1, "1 oz", "Gin"}}, "");
    // Without the script the blank-description question is a real QMessageBox. The timer's
    // callback runs inside that box's event loop.
    MsgBoxScript::uninstall();
    QTimer::singleShot(0, [] {
        std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
        // The insert goes through a second connection as "TWIN", the upper-cased form the dialog
        // will try to store for "twin".
        other->execute("INSERT INTO Drinks (ID, Name) VALUES (90000, ?)", {EncodeText("TWIN")});
        MsgBoxScript::install();
        // The script is reinstalled before Yes is clicked, so the duplicate-name refusal that
        // follows is recorded and answered.
        MsgBoxScript::queueAnswer(vbOK);  // the refusal that follows
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::Yes)->click();
    });
    dialog->cmdSave_Click();
    EXPECT_EQ(prompts(), QStringList{"Drink Name already choosen, Please select another"});
    // Only the other program's row exists: the dialog stored no second one.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT COUNT(*) FROM Drinks WHERE Name = ?", {EncodeText("TWIN")});
    EXPECT_EQ(rs->field(0).toInt(), 1);
    EXPECT_TRUE(isLoaded(dialog));
}

// Ingredient IDs are whole numbers: one numbered beyond 16 bits is used in a
// recipe, and the next new ingredient follows it. A file made when recipe
// lines held 16-bit IDs is widened when opened, its lines as they were.
TEST_F(AddDrinkTest, IngredientIdsBeyondSixteenBitsAreUsedAndNumbered) {
    // The second pass removes the first pass's rows and narrows recipe lines. It then reopens the
    // file; an unchanged snapshot shows the widening kept every line.
    for (const bool madeNarrow : {false, true}) {
        SCOPED_TRACE(madeNarrow);
        if (madeNarrow) {
            ExecuteSQL("DELETE FROM DrinkInfo WHERE DrinkID = ?", {FindDrinkID("BIG ONE")});
            ExecuteSQL("DELETE FROM Drinks WHERE Name = ?", {EncodeText("BIG ONE")});
            // IDs 40000 and 40001 are freed so the second pass numbers them the same way.
            ExecuteSQL("DELETE FROM Ingredients WHERE ID >= 40000");
            NarrowRecipeLines();
            const QString before = snapshot();
            OpenDrinkDatabase();
            EXPECT_EQ(snapshot(), before);
        }
        // 40000 is above 32767, the largest signed 16-bit value.
        DrinkDatabase->execute("INSERT INTO Ingredients (ID, Ingredient) VALUES (40000, 'Big Number Bitters')");
        frmAddDrink* dialog = open();
        enter(dialog, "BIG ONE", "Highball Glass",
              {{1, "1 dash", "Big Number Bitters"}, {2, "1 oz", "Brand New Syrup"}}, "Stir.");
        MsgBoxScript::shown().clear();
        dialog->cmdSave_Click();
        EXPECT_EQ(prompts(), QStringList());
        // The next new ingredient takes max + 1: 40000 + 1.
        EXPECT_EQ(FindIngredientID("Brand New Syrup"), 40001);
        EXPECT_EQ(linesOf(FindDrinkID("BIG ONE")), QStringList({"1 dash|Big Number Bitters", "1 oz|Brand New Syrup"}));
    }
}

TEST_F(AddDrinkTest, FirstDrinkOfAnEmptyTableGetsIdOneAndNoLinesMeansNoViewFlags) {
    ExecuteSQL("DELETE FROM Drinks");
    ExecuteSQL("DELETE FROM DrinkInfo");
    // Every ingredient is stocked and non-alcoholic, so only the missing lines can keep WATER out
    // of the views.
    ExecuteSQL("UPDATE Ingredients SET CurrentStock = 1, NonAlcohol = 1");
    frmAddDrink* dialog = open();
    enter(dialog, "WATER", "Highball Glass", {}, "Pour.");
    dialog->cmdSave_Click();
    // An empty table numbers its first drink 1.
    EXPECT_EQ(FindDrinkID("WATER"), 1);
    for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"})
        EXPECT_FALSE(ViewAnswer(view).contains("1")) << view;
}

TEST_F(AddDrinkTest, AnotherViewIsRebuiltSoTheDrinkStaysOnlyIfItBelongs) {
    // Orange Juice counts as non-alcoholic and Vodka does not, so only SUNNY belongs to the view
    // switched to below.
    SetIngredientFlags("Orange Juice", false, true);
    MenuItem(*main, "mnuView_SearchAllNonAlcoholicDrinks")->trigger();
    ASSERT_TRUE(checked(*main, "mnuView_SearchAllNonAlcoholicDrinks"));

    frmAddDrink* dialog = open();
    enter(dialog, "SUNNY", "Highball Glass", {{1, "4 oz", "Orange Juice"}}, "Pour.");
    dialog->cmdSave_Click();
    dialog = open();
    enter(dialog, "STRONG", "Highball Glass", {{1, "4 oz", "Vodka"}}, "Pour.");
    dialog->cmdSave_Click();

    EXPECT_TRUE(entries(*main).contains("SUNNY"));
    EXPECT_FALSE(entries(*main).contains("STRONG"));
    // STRONG was stored even though the rebuilt view leaves it out.
    EXPECT_NE(FindDrinkID("STRONG"), -1);
}

TEST_F(AddDrinkTest, QuotesApostrophesAndWildcardsAreStoredAndFoundExactly) {
    frmAddDrink* dialog = open();
    enter(dialog, "O'Brien's \"100%\" _Mix", "Highball Glass", {{1, "1/2 \"oz\" 10%", "Mom's \"Best\" 50%_x"}},
          "Don't; \"stir\" 100%");
    dialog->cmdSave_Click();
    const qint32 id = FindDrinkID("O'BRIEN'S \"100%\" _MIX");
    ASSERT_NE(id, -1);
    EXPECT_EQ(DecodeText(drinkField(id, "Description")), "Don't; \"stir\" 100%");
    EXPECT_EQ(linesOf(id), QStringList{"1/2 \"oz\" 10%|Mom's \"best\" 50%_x"});  // in proper case

    // % and _ match only themselves: a similar name is not taken.
    dialog = open();
    // "1000" differs from "100%" and "XMIX" from "_MIX" only where a LIKE pattern would take % and
    // _ as wildcards.
    enter(dialog, "O'BRIEN'S \"1000\" XMIX", "Highball Glass", {}, "x");
    dialog->cmdSave_Click();
    EXPECT_EQ(prompts(), QStringList());
    EXPECT_NE(FindDrinkID("O'BRIEN'S \"1000\" XMIX"), -1);
}

TEST_F(AddDrinkTest, TextTheStoredEncodingCannotHoldIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        QString name, amount, ingredient, description, focus;
    };
    // Each case puts one unstorable character in one field, and focus must land on that field.
    const QList<Case> cases{
        // Refused before the question about the empty description.
        {"TOKYO \u6771\u4EAC", "1 oz", "Gin", "", "txtName"},
        {"TOKYO", "1 oz", "Yuzu \u67DA\u5B50", "Stir.", "cmbIngredient1"},
        {"TOKYO", "1 \u2153 oz", "Gin", "Stir.", "txtAmount1"},
        {"TOKYO", "1 oz", "Gin", "Stir \U0001F379", "txtDescription"},
    };
    const QString before = snapshot();
    frmAddDrink* dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus.toStdString());
        MsgBoxScript::shown().clear();
        enter(dialog, c.name, "Highball Glass", {{1, c.amount, c.ingredient}}, c.description);
        dialog->cmdSave_Click();
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown()[0].title, "Unsupported Characters");
        EXPECT_EQ(dialog->focusWidget()->objectName(), c.focus);
        EXPECT_TRUE(isLoaded(dialog));
    }
    // None of the refusals wrote anything.
    EXPECT_EQ(snapshot(), before);
    // Western accents and signs are stored.
    enter(dialog, "Café Crème €", "Highball Glass", {{1, "½ oz", "Crème De Cassis"}}, "Stir « gently ».");
    dialog->cmdSave_Click();
    EXPECT_EQ(linesOf(FindDrinkID("CAFÉ CRÈME €")), QStringList{"½ oz|Crème De Cassis"});
}

TEST_F(AddDrinkTest, FailurePartWayThroughASaveLeavesTheDatabaseAsItWas) {
    // The FailDrinkInsert trigger makes the drink row's insert fail with a disk I/O error, after
    // the ingredient and lines are already written.
    failDrinkInserts();
    const QString before = snapshot();
    const QStringList listed = entries(*main);
    frmAddDrink* dialog = open();
    const int known = ingredient(dialog, 1)->count();
    // A new ingredient and two recipe lines are written before the drink row fails.
    enter(dialog, "DOOMED", "Highball Glass", {{1, "1 oz", "Unobtainium"}, {2, "1 oz", "Gin"}}, "Stir.");
    dialog->cmdSave_Click();

    // The new ingredient and both lines were rolled back with the failed drink row.
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Drink Not Stored");
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("disk I/O error"));
    EXPECT_TRUE(isLoaded(dialog));  // the user may try again
    // The combos did not keep Unobtainium, so a retry creates it again.
    EXPECT_EQ(ingredient(dialog, 1)->count(), known);
    EXPECT_EQ(entries(*main), listed);

    // With the trigger dropped, the same entries saved again succeed.
    DrinkDatabase->executeScript("DROP TRIGGER FailDrinkInsert");
    MsgBoxScript::shown().clear();
    dialog->cmdSave_Click();
    EXPECT_EQ(prompts(), QStringList());
    EXPECT_EQ(linesOf(FindDrinkID("DOOMED")), QStringList({"1 oz|Unobtainium", "1 oz|Gin"}));
}

// The submission dialog takes the drink from the main window and unloads
// Add Drink as it loads.
TEST_F(AddDrinkTest, SaveHandsTheNewDrinkToTheSubmissionDialog) {
    qint32 offered = 0;
    bool stillLoadedBefore = false;
    // The stub stands in for the submission dialog. It records the drink the main window offers
    // and whether Add Drink is still loaded, then unloads it.
    RegisterOpener(QStringLiteral("mnuSubmitDrink"), [&](MainWindow& m) {
        offered = m.submissionDrink();
        frmAddDrink* add = Forms::find<frmAddDrink>();
        stillLoadedBefore = add != nullptr;
        if (add) Forms::Unload(add);
    });
    frmAddDrink* dialog = open();
    enter(dialog, "OFFERED", "Highball Glass", {{1, "1 oz", "Gin"}}, "Stir.");
    dialog->cmdSave_Click();
    // The stub is unregistered once the save has returned.
    RegisterOpener(QStringLiteral("mnuSubmitDrink"), nullptr);

    EXPECT_TRUE(stillLoadedBefore);
    EXPECT_EQ(offered, FindDrinkID("OFFERED"));
    EXPECT_FALSE(isLoaded(dialog));
}

// Exit pressed while a check's message box is up (a screen reader can): the
// check comes back to a live window, which goes once it has returned.
TEST_F(AddDrinkTest, ExitUnderTheDrinkNameBoxClosesTheEditorOnceTheBoxReturns) {
    // A real QMessageBox is needed so Exit can be clicked while it is open.
    MsgBoxScript::uninstall();
    QPointer<QDialog> alive;
    QString shown;
    ModalScript::queue("frmAddDrink", [&](QDialog& d) {
        alive = &d;
        shown = CloseUnderDialog([&] { control<QPushButton>(&d, "cmdSave")->click(); },
                                 [&] { control<QPushButton>(&d, "cmdExit")->click(); });
    });
    MenuItem(*main, "mnuAdd")->trigger();
    EXPECT_EQ(shown, "QMessageBox");
    // The form is unloaded once the box has returned, and deleted only when the deferred delete is
    // delivered.
    EXPECT_EQ(Forms::find<frmAddDrink>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    // Seven is the fixture's entry count: the aborted save added nothing.
    EXPECT_EQ(entries(*main).size(), 7);  // nothing stored
}
