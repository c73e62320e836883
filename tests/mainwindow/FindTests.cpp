/*
 * Tests the Find window against the main window's drink list and the test database. Each test
 * starts the main window through the fixture, sets Find's category, search text and ingredient as
 * a user would, runs the search and reads back the result list, status panel and progress bar.
 * Drinks and ingredients are added with SQL or the library's add calls. The main list is then
 * usually refreshed with Show All Drinks, because a search only covers what that list currently
 * holds. Message boxes are recorded by MsgBoxScript, so tests can check what would have been shown
 * and how often.
 */
#include "ColorScheme.h"
#include "Colors.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "frmFind.h"
#include "frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

// Fixture that starts the main window once per test and keeps it and the Find form for the
// helpers. A test that unloads Find must reassign find before using the helpers again, because
// they all search the cached form.
class FindTest : public MainWindowTest {
protected:
    // Calls the base SetUp first, then start(), and caches both forms.
    void SetUp() override {
        MainWindowTest::SetUp();
        frmMain& started = start();
        main = &started;
        find = &Forms::get<frmFind>();
    }

    // Looks up a child of the cached Find form by object name. A missing control records a failure
    // naming it and returns null.
    template <class T>
    T* control(const char* name) {
        T* c = find->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* TextSearch() { return control<QLineEdit>("TextSearch"); }
    QComboBox* cmbFind() { return control<QComboBox>("cmbFind"); }
    QComboBox* cmbIngredients() { return control<QComboBox>("cmbIngredients"); }
    ListBox* lstFind() { return control<ListBox>("lstFind"); }
    // Panel 1 of Find's status bar, where the tests expect "Searching Please Wait" or "Searching
    // Completed".
    QString status() { return control<PanelStatusBar>("StatusBar1")->panelText(1); }

    // Runs one search as the user sets it up.
    QStringList search(const QString& category, const QString& text, const QString& ingredient = QString()) {
        // findText gives -1 for an unknown or empty entry, which clears the combo's choice, so the
        // default empty ingredient leaves none chosen.
        cmbFind()->setCurrentIndex(cmbFind()->findText(category));
        TextSearch()->setText(text);
        cmbIngredients()->setCurrentIndex(cmbIngredients()->findText(ingredient));
        // The handler is called directly, so the search has finished and the list can be read on
        // the next line.
        find->cmdFind_Click();
        return lstFind()->items();
    }

    // The new ID is one past the largest, e.g. highest 12 gives 13. Every drink added here gets a
    // 1 oz Gin line, which the ingredient tests rely on.
    void addDrink(const QString& name, const QString& directions) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT MAX(ID) FROM Drinks");
        const qint32 id = qint32(rs->field(0).toLongLong()) + 1;
        rs->close();
        AddDrink(id, name, 5, directions, "", "", "", "", "");
        AddDrinkIngredient(id, qint16(FindIngredientID("Gin")), "1 oz");
    }

    // Base is the role whose white and grey the timer tests check.
    static QColor backColor(QWidget* w) { return w->palette().color(QPalette::Base); }

    frmMain* main = nullptr;
    frmFind* find = nullptr;
};

TEST_F(FindTest, LoadStartsWithDrinksAndSortedIngredientsNoneChosen) {
    // The third name is bound as a parameter because of its accented letter.
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (900, 'apricot brandy')");
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (901, 'Aromatic Bitters')");
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (902, ?)", {QStringLiteral("Añejo Rum")});
    // The ingredient combo is filled when the form loads, so Find is unloaded and fetched again to
    // see the new rows.
    Forms::Unload(find);
    find = &Forms::get<frmFind>();

    EXPECT_EQ(find->windowTitle(), "Find");
    QStringList categories;
    for (int i = 0; i < cmbFind()->count(); ++i) categories << cmbFind()->itemText(i);
    EXPECT_EQ(categories, QStringList({"Drinks", "Description", "Ingredients"}));
    EXPECT_EQ(cmbFind()->currentText(), "Drinks");

    QStringList ingredients;
    for (int i = 0; i < cmbIngredients()->count(); ++i) ingredients << cmbIngredients()->itemText(i);
    // One combo entry per Ingredients row.
    EXPECT_EQ(ingredients.size(), int(CountRecords("Ingredients", "")));
    // Without regard to case, an accented letter beside its base letter.
    EXPECT_EQ(ingredients.mid(0, 3), QStringList({QStringLiteral("Añejo Rum"), "apricot brandy", "Aromatic Bitters"}));
    // The whole list must already be in LessNoCase order.
    QStringList sorted = ingredients;
    std::sort(sorted.begin(), sorted.end(), LessNoCase);
    EXPECT_EQ(ingredients, sorted);
    // No ingredient is chosen and the combo is disabled under the default Drinks category. Timer1
    // is what later switches which box is enabled.
    EXPECT_EQ(cmbIngredients()->currentIndex(), -1);
    EXPECT_FALSE(cmbIngredients()->isEnabled());
    EXPECT_TRUE(find->Timer1.isActive());
    EXPECT_EQ(find->Timer1.interval(), 1500);
}

TEST_F(FindTest, EachCategorySearchesOnlyTheCurrentView) {
    // PLAIN WATER has empty directions, so an empty Drinks search lists it and an empty
    // Description search does not.
    addDrink("PLAIN WATER", "");  // no directions
    main->mnuView_ShowAllDrinks_Click();
    // Names are stored encoded, so the bound values go through EncodeText.
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE Name IN (?, ?)", {EncodeText("SCREWDRIVER"), EncodeText("MANHATTAN")});

    // Each row sets the view, then searches. The expected names follow the main list's order, and
    // an Ingredients search ignores the typed text.
    struct Case {
        bool favorites;
        QString category, text, ingredient;
        QStringList expected;
    } cases[] = {
        {false, "Drinks", "", "",
         {"BOURBON SOUR", "GIN AND TONIC", "KIR", "MANHATTAN", "ORANGE JUICE ON ICE", "PLAIN WATER", "SCREWDRIVER", "VIRGIN MARY"}},
        {false, "Drinks", "an", "", {"GIN AND TONIC", "MANHATTAN", "ORANGE JUICE ON ICE"}},
        {false, "Description", "", "",
         {"BOURBON SOUR", "GIN AND TONIC", "KIR", "MANHATTAN", "ORANGE JUICE ON ICE", "SCREWDRIVER", "VIRGIN MARY"}},
        {false, "Description", "wITH Ice", "", {"BOURBON SOUR", "MANHATTAN", "VIRGIN MARY"}},
        {false, "Description", "CRÈME", "", {"KIR"}},
        {false, "Ingredients", "ignored", "Orange Juice", {"ORANGE JUICE ON ICE", "SCREWDRIVER"}},
        {true, "Drinks", "", "", {"MANHATTAN", "SCREWDRIVER"}},
        {true, "Description", "with ice", "", {"MANHATTAN"}},
        {true, "Ingredients", "", "Orange Juice", {"SCREWDRIVER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.category + " '" + c.text + "' favorites=" + QString::number(c.favorites)).toStdString());
        // The view is switched only when the menu's check mark differs from the case, so
        // consecutive rows in the same view keep it.
        if (c.favorites != checked(*main, "mnuView_ShowFavorites")) {
            if (c.favorites)
                main->mnuView_ShowFavorites_Click();
            else
                main->mnuView_ShowAllDrinks_Click();
        }
        EXPECT_EQ(search(c.category, c.text, c.ingredient), c.expected);
        EXPECT_EQ(status(), "Searching Completed");
        // Each completed search leaves the progress bar at 1.
        EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 1);
    }
    // No case may raise a message box.
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

// Results come in the main list's order. Two drinks of one name are each
// found by their directions; by an ingredient the names are distinct.
TEST_F(FindTest, EveryDrinkFoundIsListedInOrderTwinsTwice) {
    // A second MANHATTAN with directions matching the existing one's. ALPHA sorts ahead of all the
    // others.
    addDrink("MANHATTAN", "Stir with ice.");
    addDrink("ALPHA", "Stir with ice.");
    main->mnuView_ShowAllDrinks_Click();
    // Only ALPHA and the added MANHATTAN carry Gin from addDrink, so the Gin search lists
    // MANHATTAN once.
    EXPECT_EQ(search("Description", "stir with"), QStringList({"ALPHA", "MANHATTAN", "MANHATTAN", "VIRGIN MARY"}));
    EXPECT_EQ(search("Ingredients", "", "Gin"), QStringList({"ALPHA", "GIN AND TONIC", "MANHATTAN"}));
}

TEST_F(FindTest, DrinkWithTwoLinesOfTheIngredientIsListedOnce) {
    // Adds a further Bitters line to MANHATTAN.
    AddDrinkIngredient(DrinkIdOf("MANHATTAN"), qint16(FindIngredientID("Bitters")), "1 dash");
    EXPECT_EQ(search("Ingredients", "", "Bitters"), QStringList({"MANHATTAN"}));
}

TEST_F(FindTest, IngredientsWithoutAChosenIngredientAsksAndSearchesNothing) {
    // Fills the result list first, so the empty list checked below shows it was cleared.
    ASSERT_EQ(search("Drinks", "KIR", "").size(), 1);

    for (const QString& typed : {QString(), QStringLiteral("Orange Jui")}) {
        SCOPED_TRACE(typed.toStdString());
        MsgBoxScript::shown().clear();
        // Index 2 is Ingredients, by the order the load test checks.
        cmbFind()->setCurrentIndex(2);
        cmbIngredients()->setCurrentIndex(-1);
        // Neither no text nor a partial name that matches no entry counts as a choice.
        cmbIngredients()->setEditText(typed);
        find->cmdFind_Click();
        ASSERT_EQ(MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(MsgBoxScript::shown()[0].prompt, "Please Select Ingredient to Search");
        EXPECT_EQ(MsgBoxScript::shown()[0].title, "Ingredient to Search not Selected");
        EXPECT_EQ(MsgBoxScript::shown()[0].buttons, vbOKOnly);
        EXPECT_TRUE(lstFind()->items().isEmpty());
        // The status stays at its waiting text because the search stops at the prompt.
        EXPECT_EQ(status(), "Searching Please Wait");
    }

    // A typed name of an entry counts as choosing it.
    MsgBoxScript::shown().clear();
    // Typed in lower case, yet it is taken as the Tonic Water entry.
    cmbIngredients()->setEditText("tonic water");
    find->cmdFind_Click();
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
    EXPECT_EQ(lstFind()->items(), QStringList({"GIN AND TONIC"}));
}

TEST_F(FindTest, ClickedResultSelectsTheEntryItBegins) {
    // Three names containing MARTINI. A click must select the exact entry, not another that begins
    // with or contains the name.
    addDrink("DRY MARTINI", "Stir.");
    addDrink("MARTINI ROYALE", "Stir.");
    addDrink("MARTINI", "Stir.");
    main->mnuView_ShowAllDrinks_Click();
    ASSERT_EQ(search("Drinks", "martini"), QStringList({"DRY MARTINI", "MARTINI", "MARTINI ROYALE"}));

    for (const QString& name : {QStringLiteral("MARTINI"), QStringLiteral("MARTINI ROYALE"), QStringLiteral("DRY MARTINI")}) {
        // Setting the result list's index acts as a click on that result.
        lstFind()->setListIndex(int(lstFind()->items().indexOf(name)));
        EXPECT_EQ(main->lstDrinks()->Text(), name);
        EXPECT_EQ(main->lblDrinkText(), name);
    }

    // After a view change a result missing from the main list changes nothing.
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE Name = ?", {EncodeText("KIR")});
    // The favourites view no longer lists MARTINI, so clicking it below must leave KIR selected.
    main->mnuView_ShowFavorites_Click();
    select(*main, "KIR");
    lstFind()->setListIndex(int(lstFind()->items().indexOf("MARTINI")));
    EXPECT_EQ(main->lstDrinks()->Text(), "KIR");
    EXPECT_EQ(main->lblDrinkText(), "KIR");
}

TEST_F(FindTest, TimerSwapsSearchBoxAndIngredientsAtTheNextTick) {
    const QColor white(255, 255, 255), grey(0xC0, 0xC0, 0xC0);
    // Before the first tick the box keeps the scheme's list colour.
    EXPECT_EQ(backColor(TextSearch()), ColorFromRgb(ColorScheme.TextListBoxColor));
    // Each tick enables the box that the current category uses, on white, and disables the other,
    // on grey.
    find->Timer1_Timer();
    EXPECT_TRUE(TextSearch()->isEnabled());
    EXPECT_EQ(backColor(TextSearch()), white);
    EXPECT_FALSE(cmbIngredients()->isEnabled());
    EXPECT_EQ(backColor(cmbIngredients()), grey);

    cmbFind()->setCurrentIndex(cmbFind()->findText("Ingredients"));
    EXPECT_TRUE(TextSearch()->isEnabled());  // not at once
    find->Timer1_Timer();
    EXPECT_FALSE(TextSearch()->isEnabled());
    EXPECT_EQ(backColor(TextSearch()), grey);
    EXPECT_TRUE(cmbIngredients()->isEnabled());
    EXPECT_EQ(backColor(cmbIngredients()), white);

    cmbFind()->setCurrentIndex(cmbFind()->findText("Description"));
    find->Timer1_Timer();
    EXPECT_TRUE(TextSearch()->isEnabled());
    EXPECT_FALSE(cmbIngredients()->isEnabled());
}

TEST_F(FindTest, SearchesWithoutDrinksFindNothingAndKeepAValidRange) {
    // Both the ingredient lines and the drinks are emptied.
    ExecuteSQL("DELETE FROM DrinkInfo");
    ExecuteSQL("DELETE FROM Drinks");
    main->mnuView_ShowAllDrinks_Click();
    ASSERT_EQ(main->lstDrinks()->ListCount(), 0);
    for (const char* category : {"Drinks", "Description", "Ingredients"}) {
        SCOPED_TRACE(category);
        EXPECT_TRUE(search(category, "", "Gin").isEmpty());
        EXPECT_EQ(status(), "Searching Completed");
        auto* bar = control<QProgressBar>("ProgressBar1");
        // Even with no drinks the range starts at 1 and its maximum does not fall below it.
        EXPECT_EQ(bar->minimum(), 1);
        EXPECT_GE(bar->maximum(), bar->minimum());
    }
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(FindTest, OpensOnceAndCloseUnloadsForAFreshStart) {
    // A second trigger reuses the open window instead of making another.
    MenuItem(*main, "mnuFind")->trigger();
    MenuItem(*main, "mnuFind")->trigger();
    int windows = 0;
    for (QWidget* w : Forms::loaded()) windows += qobject_cast<frmFind*>(w) ? 1 : 0;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(Forms::find<frmFind>(), find);

    search("Description", "ice");
    ASSERT_FALSE(lstFind()->items().isEmpty());
    // Closing unloads the form, so the cached pointer is stale until reassigned.
    find->Command1_Click();
    EXPECT_EQ(Forms::find<frmFind>(), nullptr);

    // The new instance starts with no results, the Drinks category and a filled ingredient list.
    find = &Forms::get<frmFind>();
    EXPECT_TRUE(lstFind()->items().isEmpty());
    EXPECT_EQ(cmbFind()->currentText(), "Drinks");
    EXPECT_GT(cmbIngredients()->count(), 0);
}

TEST_F(FindTest, AFailedSearchKeepsTheResultsBeforeIt) {
    ASSERT_EQ(search("Drinks", "an"), QStringList({"GIN AND TONIC", "MANHATTAN", "ORANGE JUICE ON ICE"}));
    // With DrinkInfo gone the ingredient query fails. expectError declares that error's message as
    // the one box allowed.
    ExecuteSQL("DROP TABLE DrinkInfo");  // the ingredient search fails
    cmbFind()->setCurrentIndex(cmbFind()->findText("Ingredients"));
    cmbIngredients()->setCurrentIndex(cmbIngredients()->findText("Gin"));
    MsgBoxScript::expectError("no such table: DrinkInfo");
    // Clicked through the button rather than the handler, so the failure passes through the
    // button's signal path.
    control<QPushButton>("cmdFind")->click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(lstFind()->items(), QStringList({"GIN AND TONIC", "MANHATTAN", "ORANGE JUICE ON ICE"}));
    EXPECT_EQ(status(), "Searching Completed");
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 1);
}

// A name is in the main list only at or after its letter's place in the
// letter index, as the scan that starts there finds it.
TEST_F(FindTest, MembershipStartsAtTheLetterIndex) {
    ASSERT_EQ(search("Description", "crème"), QStringList({"KIR"}));
    // LetterIndex is global, so it is saved and restored. EXPECT failures do not abort the test,
    // so the restore still runs.
    const auto saved = LetterIndex;
    // Moving this entry past KIR's row makes the membership scan start after KIR.
    LetterIndex[11] = qint32(main->lstDrinks()->items().indexOf("KIR")) + 1;  // past KIR
    EXPECT_TRUE(search("Description", "crème").isEmpty());
    EXPECT_EQ(search("Drinks", "KIR"), QStringList({"KIR"}));  // no membership test here
    LetterIndex = saved;
}

// Directions are matched as their decoded text upper-cased: letters whose
// capital is two letters (ß) or lies outside the code page (µ, ÿ) included.
TEST_F(FindTest, DirectionsMatchAsTheirUpperCaseDecodedText) {
    // Directions with a sharp s, a micro sign, y with diaeresis and an oe ligature, plus one
    // already in capitals.
    addDrink("STREET", "Walk the Straße");
    addDrink("MICRO", "A µ of salt");
    addDrink("YUMMY", "ÿes, an œuf");
    addDrink("SHOUT", "STIR WITH ICE");
    main->mnuView_ShowAllDrinks_Click();

    // The drinks whose directions, decoded and upper-cased, contain the text.
    const auto reference = [](const QString& text) {
        QStringList names;
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Description, Name FROM Drinks");
        for (; !rs->eof(); rs->moveNext()) {
            const QString directions = DecodeText(rs->field(0)).toUpper();
            // Empty directions never match, even for empty search text.
            if (!directions.isEmpty() && directions.contains(text.toUpper())) names << DecodeText(rs->field(1));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const struct {
        QString text;
        QString mustFind;
    } cases[] = {{"strasse", "STREET"}, {"ß", "STREET"}, {"µ OF", "MICRO"}, {"Ÿ", "YUMMY"},
                 {"ŒUF", "YUMMY"},      {"with ice", "SHOUT"}, {"", "SHOUT"}, {"STRAßE", "STREET"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList found = search("Description", c.text);
        EXPECT_TRUE(found.contains(c.mustFind));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, reference(c.text));
    }
    // After upper-casing, the directions read STRASSE, which does not contain STRASE.
    EXPECT_TRUE(search("Description", "strase").isEmpty());
}
