/*
 * Tests the drink editor opened on a drink: each test prepares drinks and recipe lines in the
 * fixture database, opens the editor through open() or the Edit menu, changes its controls and
 * runs cmdUpdate_Click. It then compares the stored lines from linesOf, the Drinks columns, the
 * main list and the messages shown. When an update is refused or fails, comparing snapshot()
 * before and after proves nothing was written. open() selects the drink in the main list before
 * showing the editor, because the editor works on the list's selection; addDrink puts a new drink
 * both into the database and into that list.
 */
#include "EditingFixture.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "Lookups.h"
#include "Modal.h"
#include "frmModifyDrink.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextCursor>

class ModifyDrinkTest : public EditingTest {
protected:
    // Opens the editor on a drink as the Edit menu does, and leaves the
    // script's window to the test.
    frmModifyDrink* open(const QString& drink) {
        // The selection is checked, so a drink missing from the list fails here instead of opening
        // the editor on another drink.
        select(*main, drink);
        EXPECT_EQ(DrinkList(*main)->Text(), drink);
        auto* dialog = &Forms::get<frmModifyDrink>();
        dialog->show();
        return dialog;
    }
    // After a successful update the editor is no longer loaded; after a refusal it still is.
    static bool isLoaded(QWidget* w) { return Forms::loaded().contains(w); }
    // Only rows with an amount or an ingredient are listed, and each keeps its own row number, so
    // row 7 filled alone gives "7:2 dashes|Orange Bitters".
    static QStringList shownRows(QWidget* w) {
        QStringList out;
        for (int row = 1; row <= 12; ++row)
            if (!amount(w, row)->text().isEmpty() || !ingredient(w, row)->currentText().isEmpty())
                out << QString("%1:%2|%3").arg(row).arg(amount(w, row)->text(), ingredient(w, row)->currentText());
        return out;
    }
    // Adds a drink with the given ingredient IDs as its lines (0 for a line without one).
    qint32 addDrink(const QString& name, const QList<int>& ingredientIds, qint32 id = 0) {
        // An id of 0 means the next number after the largest drink ID.
        if (id == 0) id = maxId("Drinks") + 1;
        AddDrink(id, name, 10, "Stir.", "", "", "", "", "");
        int n = 0;
        for (int ing : ingredientIds)
            DrinkDatabase->execute("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, ?, ?)",
                                   {id, ing == 0 ? QVariant() : QVariant(ing), EncodeText(QString("%1 oz").arg(++n))});
        // The name is also added to the main list, so select() can find it without reloading the
        // list.
        DrinkList(*main)->AddItem(name);
        return id;
    }
};

TEST_F(ModifyDrinkTest, MenuLoadsTheSelectedDrinkIntoTheEditor) {
    select(*main, "BOURBON SOUR");
    QString name, glass, description;
    QStringList rows;
    // The checks run in the queued script while the editor is open; the menu trigger returns only
    // after it has closed.
    ModalScript::queue("frmModifyDrink", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modify Drink");
        EXPECT_EQ(d.size(), QSize(462, 383));
        EXPECT_TRUE(control<QPushButton>(&d, "cmdUpdate")->isDefault());
        name = control<QLineEdit>(&d, "txtName")->text();
        glass = control<QComboBox>(&d, "cmbGlass")->currentText();
        description = control<QPlainTextEdit>(&d, "txtDescription")->toPlainText();
        rows = shownRows(&d);
        EXPECT_FALSE(MainProgressBar(*main)->isVisible());
        EXPECT_EQ(MainStatusBar(*main)->panelText(1), "");
    });
    MenuItem(*main, "mnuModifyDrink")->trigger();
    ASSERT_EQ(ModalScript::shown(), QStringList{"frmModifyDrink"});
    EXPECT_EQ(name, "BOURBON SOUR");
    EXPECT_EQ(glass, "Old Fashioned Glass");
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Description FROM Drinks WHERE ID = ?", {FindDrinkID("BOURBON SOUR")});
    EXPECT_EQ(description, DecodeText(rs->field(0)));
    QStringList stored;
    for (const QString& line : linesOf(FindDrinkID("BOURBON SOUR")))
        stored << QString("%1:%2").arg(stored.size() + 1).arg(QString(line).replace("<null>", ""));
    EXPECT_EQ(rows, stored);
    EXPECT_EQ(rows.size(), 3);
}

// Lines beyond the twelve rows are not shown: the user is told, and an
// update keeps them as they were, after the edited rows.
TEST_F(ModifyDrinkTest, LinesBeyondTwelveRowsAreKeptAfterTheEditedOnes) {
    QList<int> ids;
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID FROM Ingredients ORDER BY ID");
    for (; !rs->eof(); rs->moveNext()) ids << rs->field(0).toInt();
    rs->close();
    ASSERT_GE(ids.size(), 15);
    QList<int> lines = ids.mid(0, 15);
    lines.insert(1, 0);   // a line without an ingredient takes no row
    lines.insert(14, 0);  // nor is one dropped among the hidden lines
    const qint32 id = addDrink("LONG ISLAND", lines);
    const QStringList stored = linesOf(id);

    frmModifyDrink* dialog = open("LONG ISLAND");
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("4 more recipe lines"));
    const QStringList rows = shownRows(dialog);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], "1:1 oz|" + GetIngredientName(QString::number(ids[0])));
    EXPECT_EQ(rows[1], "2:3 oz|" + GetIngredientName(QString::number(ids[1])));
    EXPECT_EQ(rows[11], "12:13 oz|" + GetIngredientName(QString::number(ids[11])));

    amount(dialog, 1)->setText("2 oz");
    dialog->cmdUpdate_Click();
    ASSERT_EQ(FindDrinkID("LONG ISLAND"), id);  // it had the largest ID
    QStringList expected = stored;
    expected.removeAt(1);
    // The line without an ingredient is dropped, and only row 1's amount changes.
    expected[0].replace("1 oz", "2 oz");
    EXPECT_EQ(linesOf(id), expected);
    RecordsetPtr hidden = OpenReadOnlyRecordset(
        "SELECT IngID, Amount FROM DrinkInfo WHERE DrinkID = ? ORDER BY rowid LIMIT 4 OFFSET 12", {id});
    for (int n = 14; n <= 17; ++n, hidden->moveNext()) {
        EXPECT_EQ(hidden->field(0).isNull() ? 0 : hidden->field(0).toInt(), lines[n - 1]) << n;
        EXPECT_EQ(DecodeText(hidden->field(1)), QString("%1 oz").arg(n)) << n;
    }
}

// The name box takes the whole name line, and a long name shows from its start.
TEST_F(ModifyDrinkTest, ALongNameShowsWholeFromItsStart) {
    addDrink("STRAWBERRY BANANA SMOOTHIE", {1});
    frmModifyDrink* dialog = open("STRAWBERRY BANANA SMOOTHIE");
    QApplication::processEvents();
    auto* name = control<QLineEdit>(dialog, "txtName");
    // Cursor position 0 means the name is scrolled to its start, not to its end.
    EXPECT_EQ(name->cursorPosition(), 0);
    EXPECT_EQ(name->geometry().right(), control<QPlainTextEdit>(dialog, "txtDescription")->geometry().right());
    // The whole name fits, with 12 pixels left for the box's frame and margins.
    EXPECT_LT(name->fontMetrics().horizontalAdvance(name->text()), name->width() - 12);
    // The glass, on the line below, sits above the directions.
    EXPECT_EQ(control<QComboBox>(dialog, "cmbGlass")->geometry().right(), name->geometry().right());
}

// Directions keep their line ends as stored; lines typed end in CR LF.
TEST_F(ModifyDrinkTest, UnchangedDirectionsAreStoredAsTheyWere) {
    struct Case {
        QString stored;
        QString typedAtEnd;  // typed as a new line after the text
        QString expected;
    };
    // The first three cases change nothing, so CR LF, bare LF, bare CR and a no-break space come
    // back byte for byte; in the fourth, only the typed line is joined with CR LF.
    const QList<Case> cases{
        {"Alpha\r\nBeta", "", "Alpha\r\nBeta"},
        {"Alpha\nBeta\r\n", "", "Alpha\nBeta\r\n"},
        {"Alpha\u00A0Beta\rGamma", "", "Alpha\u00A0Beta\rGamma"},
        {"Alpha\r\nBeta", "Gamma", "Alpha\r\nBeta\r\nGamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        ExecuteSQL("UPDATE Drinks SET Description = ? WHERE Name = ?", {EncodeText(c.stored), EncodeText("KIR")});
        frmModifyDrink* dialog = open("KIR");
        if (!c.typedAtEnd.isEmpty()) {
            QTextCursor cursor(control<QPlainTextEdit>(dialog, "txtDescription")->document());
            cursor.movePosition(QTextCursor::End);
            // A new block followed by text is what pressing Enter and typing at the end produces.
            cursor.insertBlock();
            cursor.insertText(c.typedAtEnd);
        }
        dialog->cmdUpdate_Click();
        // Description is stored encoded, so the expected text is encoded before the comparison.
        EXPECT_EQ(drinkField(FindDrinkID("KIR"), "Description").toString(), EncodeText(c.expected));
    }
}

// An update replaces the drink it was opened for, by its ID: another row
// of the same name is another drink and keeps its lines.
TEST_F(ModifyDrinkTest, UpdateReplacesOnlyTheDrinkBeingEdited) {
    const qint32 first = FindDrinkID("KIR");
    const QStringList firstLines = linesOf(first);
    // The twin shares the name under a larger ID, with its own two lines.
    const qint32 twin = addDrink("KIR", {1, 2}, maxId("Drinks") + 5);
    const QStringList twinLines = linesOf(twin);
    frmModifyDrink* dialog = open("KIR");
    amount(dialog, 1)->setText("3 oz");
    dialog->cmdUpdate_Click();
    EXPECT_EQ(linesOf(twin), twinLines);
    EXPECT_EQ(DecodeText(drinkField(twin, "Name")), "KIR");
    // The original ID has no lines left, because the update stored the drink anew.
    EXPECT_TRUE(linesOf(first).isEmpty());
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT COUNT(*) FROM Drinks WHERE Name = ?", {EncodeText("KIR")});
    EXPECT_EQ(rs->field(0).toInt(), 2);
    rs->close();
    RecordsetPtr orphans = OpenReadOnlyRecordset("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID NOT IN (SELECT ID FROM Drinks)");
    EXPECT_EQ(orphans->field(0).toInt(), 0);
    // The rewritten drink takes the largest remaining ID plus one, which is the twin's plus one,
    // so MAX(ID) finds it.
    const qint32 renewed = maxId("Drinks");
    QStringList expected = firstLines;
    // Only the amount before the first "|" of the first line changes to "3 oz".
    expected[0].replace(QRegularExpression("^[^|]*"), "3 oz");
    EXPECT_EQ(linesOf(renewed), expected);
}

// An update stores the recipe anew: under the largest remaining ID plus 1,
// keeping Favorite, with Submitted back at its default (the changed drink
// may be submitted again).
TEST_F(ModifyDrinkTest, UpdateStoresTheDrinkAnewUnderTheNextIdKeepingItsFavouriteMark) {
    // Only SCREWDRIVER remains, moved to ID 3 together with its lines; the list is reloaded so
    // that it matches.
    ExecuteSQL("DELETE FROM Drinks WHERE Name <> ?", {EncodeText("SCREWDRIVER")});
    DrinkDatabase->execute("UPDATE Drinks SET ID = 3");
    ExecuteSQL("DELETE FROM DrinkInfo WHERE DrinkID <> ?", {FindDrinkID("SCREWDRIVER")});
    DrinkDatabase->execute("UPDATE DrinkInfo SET DrinkID = 3");
    TheMainWindow()->reloadList();
    addDrink("ALPHA", {1}, 4);
    addDrink("OMEGA", {1}, 9);
    struct Case {
        QString drink;
        qint32 expected;
    };
    // IDs 3, 4 and 9: OMEGA has the largest but the next is far below it,
    // so it becomes 4 + 1; ALPHA, in the middle, then 5 + 1; ALPHA again,
    // now the largest with 5 just below, keeps 6.
    const QList<Case> cases{{"OMEGA", 5}, {"ALPHA", 6}, {"ALPHA", 6}, {"SCREWDRIVER", 7}};
    // For SCREWDRIVER, which leaves ID 3, the largest ID remaining is ALPHA's 6, so it takes 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drink.toStdString());
        const QStringList lines = linesOf(FindDrinkID(c.drink));
        // Favorite alternates with the expected ID: 5 and 7 are favourites, 6 is not. Submitted is
        // set to 1, so its reset to 0 can be seen.
        const bool favorite = c.expected % 2 == 1;
        ExecuteSQL(QString("UPDATE Drinks SET Favorite = %1, Submitted = 1 WHERE Name = ?").arg(favorite ? 1 : 0),
                   {EncodeText(c.drink)});
        frmModifyDrink* dialog = open(c.drink);
        dialog->cmdUpdate_Click();
        EXPECT_FALSE(isLoaded(dialog));
        const qint32 id = FindDrinkID(c.drink);
        EXPECT_EQ(id, c.expected);
        EXPECT_EQ(drinkField(id, "Favorite").toInt(), favorite ? 1 : 0);
        EXPECT_EQ(drinkField(id, "Submitted").toInt(), 0);
        EXPECT_EQ(linesOf(id), lines);
        EXPECT_EQ(entries(*main).count(c.drink), 1);
        EXPECT_EQ(DrinkList(*main)->Text(), c.drink);  // the entry was removed, added again and selected
        // The letter index must be recomputed from the list as it stands after the entry was
        // removed and added again.
        EXPECT_EQ(LetterIndex, ComputeLetterIndex(entries(*main)));
    }
    // The sole drink left gets 1.
    ExecuteSQL("DELETE FROM Drinks WHERE Name <> ?", {EncodeText("SCREWDRIVER")});
    frmModifyDrink* dialog = open("SCREWDRIVER");
    dialog->cmdUpdate_Click();
    EXPECT_EQ(FindDrinkID("SCREWDRIVER"), 1);
}

TEST_F(ModifyDrinkTest, RenamesAreCheckedAgainstOtherDrinksOnly) {
    struct Case {
        QString typed;
        bool refused;
        QString storedAs;
    };
    const QList<Case> cases{
        {"  Gin And Tonic ", false, "GIN AND TONIC"},  // the same name in another case
        {" screwdriver", true, ""},                  // another drink's name
        {"Gin Fizz", false, "GIN FIZZ"},
    };
    QString current = "GIN AND TONIC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The message log is cleared for each case, so prompts() holds only this case's boxes.
        MsgBoxScript::shown().clear();
        const QString before = snapshot();
        frmModifyDrink* dialog = open(current);
        control<QLineEdit>(dialog, "txtName")->setText(c.typed);
        // The answer is queued for the refusal box the update will raise.
        if (c.refused) MsgBoxScript::queueAnswer(vbOK);
        dialog->cmdUpdate_Click();
        if (c.refused) {
            EXPECT_EQ(prompts(), QStringList{"Drink Name already choosen, Please select another"});
            EXPECT_EQ(dialog->focusWidget()->objectName(), "txtName");
            EXPECT_EQ(control<QLineEdit>(dialog, "txtName")->text(), c.typed);  // not rewritten
            EXPECT_EQ(snapshot(), before);
            // Exit after a refusal closes the editor without writing anything.
            control<QPushButton>(dialog, "cmdExit")->click();
            EXPECT_FALSE(isLoaded(dialog));
            EXPECT_EQ(snapshot(), before);
        } else {
            EXPECT_EQ(prompts(), QStringList());
            EXPECT_NE(FindDrinkID(c.storedAs), -1);
            EXPECT_TRUE(entries(*main).contains(c.storedAs));
            // The first case stores the same name, so its entry stays; only a real rename must
            // remove the old entry.
            if (c.storedAs != current) {
                EXPECT_FALSE(entries(*main).contains(current));
            }
            current = c.storedAs;
        }
    }
    // After the last rename no drink keeps the starting name.
    EXPECT_EQ(FindDrinkID("GIN AND TONIC"), -1);
}

TEST_F(ModifyDrinkTest, ClearedRowsAreDroppedAndTypedIngredientsCreated) {
    frmModifyDrink* dialog = open("BOURBON SOUR");
    const QStringList before = linesOf(FindDrinkID("BOURBON SOUR"));
    amount(dialog, 2)->clear();
    // Clearing both the amount and the ingredient of row 2 empties it, so its line is dropped.
    ingredient(dialog, 2)->setEditText("");
    amount(dialog, 7)->setText("2 dashes");
    // The typed ingredient is new, and it is stored as "Orange Bitters" whatever case it was typed
    // in.
    ingredient(dialog, 7)->setEditText("orange BITTERS");
    dialog->cmdUpdate_Click();
    // Lines are stored in row order with the gaps closed: row 1, row 3, then row 7.
    EXPECT_EQ(linesOf(FindDrinkID("BOURBON SOUR")), QStringList({before[0], before[2], "2 dashes|Orange Bitters"}));
}

TEST_F(ModifyDrinkTest, RowChecksAndTheDescriptionQuestionStopTheUpdate) {
    const QString before = snapshot();
    frmModifyDrink* dialog = open("BOURBON SOUR");
    // An amount without an ingredient is refused, and the focus moves to that row's ingredient
    // combo.
    amount(dialog, 5)->setText("1 oz");
    MsgBoxScript::queueAnswer(vbOK);
    dialog->cmdUpdate_Click();
    EXPECT_EQ(prompts(), QStringList{"Please Enter Ingredient"});
    EXPECT_EQ(dialog->focusWidget()->objectName(), "cmbIngredient5");
    amount(dialog, 5)->clear();
    // A description of a single space counts as empty; answering No to the question stops the
    // update.
    control<QPlainTextEdit>(dialog, "txtDescription")->setPlainText(" ");
    MsgBoxScript::queueAnswer(vbNo);
    dialog->cmdUpdate_Click();
    EXPECT_EQ(MsgBoxScript::shown().last().title, "Empty Decription");
    // Neither stop wrote anything, and the editor stays open.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(isLoaded(dialog));
}

TEST_F(ModifyDrinkTest, FailurePartWayThroughAnUpdateLeavesTheDrinkAsItWas) {
    // Every Drinks insert now aborts, so the update fails part way; the snapshot must match in
    // full, including the ingredient typed into row 4, which must not remain.
    failDrinkInserts();
    const QString before = snapshot();
    const QStringList listed = entries(*main);
    frmModifyDrink* dialog = open("MANHATTAN");
    ingredient(dialog, 4)->setEditText("Cherry Brandy Of Doom");
    dialog->cmdUpdate_Click();
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(MsgBoxScript::shown()[0].title, "Drink Not Stored");
    EXPECT_TRUE(isLoaded(dialog));
    // The main list keeps its entries unchanged.
    EXPECT_EQ(entries(*main), listed);
}

TEST_F(ModifyDrinkTest, AGlassTheEditorDoesNotKnowShowsNoneAndMustBeChosen) {
    // With a NULL glass the combo selects no entry, yet the two recipe lines still load.
    ExecuteSQL("UPDATE Drinks SET GlassType = NULL WHERE Name = ?", {EncodeText("KIR")});
    frmModifyDrink* dialog = open("KIR");
    EXPECT_EQ(control<QComboBox>(dialog, "cmbGlass")->currentIndex(), -1);
    EXPECT_EQ(shownRows(dialog).size(), 2);
    dialog->cmdUpdate_Click();
    // The update is refused until a glass is chosen.
    EXPECT_EQ(prompts(), QStringList{"Please Enter Glass Type"});
}

TEST_F(ModifyDrinkTest, ADrinkGoneFromTheDatabaseIsReportedAndNotEdited) {
    // The row is deleted while the list still shows KIR, so opening the editor finds no record;
    // the error is declared as expected.
    ExecuteSQL("DELETE FROM Drinks WHERE Name = ?", {EncodeText("KIR")});
    select(*main, "KIR");
    MsgBoxScript::expectError("Run-time error '3021'");
    MenuItem(*main, "mnuModifyDrink")->trigger();
    // No editor is shown or left loaded, and the progress bar and status panel are reset even on
    // this error path.
    EXPECT_TRUE(ModalScript::shown().isEmpty());
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains("3021"));
    EXPECT_EQ(Forms::find<frmModifyDrink>(), nullptr);
    EXPECT_FALSE(MainProgressBar(*main)->isVisible());
    EXPECT_EQ(MainStatusBar(*main)->panelText(1), "");
}

TEST_F(ModifyDrinkTest, SelectDrinkInMainListSelectsOnlyAnEqualEntry) {
    frmModifyDrink* dialog = open("BOURBON SOUR");
    // After each call the list must show the expected entry; a name with no equal entry leaves the
    // previous selection, KIR, in place.
    struct Case { const char* name; const char* selected; } cases[] = {
        {"KIR", "KIR"}, {"kir", "KIR"}, {"NO SUCH DRINK", "KIR"}, {"BOURBON SOUR", "BOURBON SOUR"}};
    for (const Case& c : cases) {
        dialog->SelectDrinkInMainList(c.name);
        EXPECT_EQ(DrinkList(*main)->Text(), c.selected) << c.name;
    }
}

// Only the directions changed, from the Edit menu: the drink stays a
// favourite (in the favourites view too) and the main window shows what
// was stored.
TEST_F(ModifyDrinkTest, UpdateKeepsAFavouriteAndTheMainWindowShowsTheStoredDrink) {
    SetFavorite("KIR", true);
    // The same edit is run once in each view, so a favourite must stay listed even while only
    // favourites are shown.
    for (const char* view : {"mnuView_ShowAllDrinks", "mnuView_ShowFavorites"}) {
        SCOPED_TRACE(view);
        MenuItem(*main, view)->trigger();
        select(*main, "KIR");
        const QString directions = QString("Pour gently (%1).").arg(view);
        // The queued script sets new directions and clicks Update while the editor is open.
        ModalScript::queue("frmModifyDrink", [&](QDialog& d) {
            control<QPlainTextEdit>(&d, "txtDescription")->setPlainText(directions);
            control<QPushButton>(&d, "cmdUpdate")->click();
        });
        MenuItem(*main, "mnuModifyDrink")->trigger();
        const qint32 id = FindDrinkID("KIR");
        EXPECT_EQ(drinkField(id, "Favorite").toInt(), 1);
        EXPECT_TRUE(entries(*main).contains("KIR"));
        EXPECT_EQ(DrinkList(*main)->Text(), "KIR");
        // The main window shows the stored directions, and status panel 3 starts with the 1-based
        // list position, such as "4 Drink of".
        EXPECT_EQ(TheMainWindow()->shownRecipe().description, directions);
        EXPECT_TRUE(MainStatusBar(*main)->panelText(3).startsWith(
            QString("%1 Drink of ").arg(DrinkList(*main)->ListIndex() + 1)));
    }
}
