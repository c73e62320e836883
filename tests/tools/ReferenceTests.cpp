/*
 * Tests the tools menu's reference windows by driving the running main window. ToolsMenuTest
 * starts that window in SetUp. Its helpers trigger a menu item by object name, select a list entry
 * by text and read the description it shows, and read the first column of a query so expected
 * values come from the same database the windows read. Modal tools are checked from inside
 * ModalScript callbacks, which run while the dialog is up. Modeless windows are reached through
 * Forms. SubstitutesTest adds its own ingredient rows before first showing frmSubs, since the list
 * is read when the window is built.
 */
#include "ColorScheme.h"
#include "Colors.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "Modal.h"
#include "ReferenceList.h"
#include "frmBAL.h"
#include "frmConversionCalc.h"
#include "frmMeasurement.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

class ToolsMenuTest : public MainWindowTest {
protected:
    // The base SetUp must run before start(). The started window is kept for menu lookups, the
    // enabled check and the icon comparison.
    void SetUp() override {
        MainWindowTest::SetUp();
        QWidget& started = start();
        main = &started;
    }
    // Tests read results set by queued dialog scripts right after this returns, so those scripts
    // must have run by the time trigger() comes back.
    void open(const char* item) { MenuItem(*main, item)->trigger(); }
    // Selects a list entry by its exact text, as a click does.
    static QString click(ReferenceList& window, const QString& entry) {
        // indexOf compares text exactly and by case, so "Lime Cordial" and "lime cordial" pick
        // different rows. A missing entry gives -1 and fails the expectation.
        const int index = int(window.List1()->items().indexOf(entry));
        EXPECT_GE(index, 0) << entry.toStdString();
        window.List1()->setListIndex(index);
        // The description is read right after the index changes, so the window must fill it on
        // that change.
        return window.txtDescription()->toPlainText();
    }
    static QStringList column(const QString& sql) {
        QStringList values;
        RecordsetPtr rs = OpenReadOnlyRecordset(sql);
        // Values come from field 0 of each row, in the order the query returns them.
        for (; !rs->eof(); rs->moveNext()) values << rs->field(0).toString();
        rs->close();
        return values;
    }

    QWidget* main = nullptr;
};

TEST_F(ToolsMenuTest, ModalToolsOpenFreshEachTimeAndUnloadOnClose) {
    struct Case {
        const char* item;
        const char* window;
    } cases[] = {{"mnuBAL", "frmBAL"}, {"mnuConversion", "frmConversionCalc"}, {"mnusubs", "frmSubs"},
                 {"mnuTips", "frmTips"}};
    for (const Case& c : cases) {
        // The first opening edits the field and the second must see its default again ("90" for
        // weight, "750" for amount). That shows each opening builds a new dialog.
        for (int opening = 0; opening < 2; ++opening) {
            bool seen = false;
            // The script is keyed by window class name and captures `seen` by reference. This
            // holds because the script runs during open() in this same iteration.
            ModalScript::queue(c.window, [&](QDialog& d) {
                seen = d.isVisible();
                EXPECT_EQ(d.windowIcon().cacheKey(), main->windowIcon().cacheKey()) << c.window;
                // What a user typed is gone at the next opening.
                if (auto* weight = d.findChild<QLineEdit*>("txtWeight")) {
                    EXPECT_EQ(weight->text(), "90");
                    weight->setText("200");
                }
                if (auto* amount = d.findChild<QLineEdit*>("txtIn")) {
                    EXPECT_EQ(amount->text(), "750");
                    amount->setText("1");
                }
            });
            open(c.item);
            EXPECT_TRUE(seen) << c.window;
            EXPECT_EQ(ModalScript::shown().last(), c.window);
            // No loaded form may still have the dialog's class, so closing it unloaded it.
            for (QWidget* w : Forms::loaded()) EXPECT_NE(w->metaObject()->className(), QByteArray(c.window));
        }
    }
}

TEST_F(ToolsMenuTest, MeasurementChartIsOneModelessWindowFilledOnce) {
    open("mnuMeasurement");
    frmMeasurement* chart = Forms::find<frmMeasurement>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), "Measurement Chart");
    EXPECT_EQ(chart->size(), QSize(288, 381));
    QTableWidget* grid = chart->findChild<QTableWidget*>("MSFlexGrid1");
    ASSERT_NE(grid, nullptr);
    QTableWidgetItem* first = grid->item(0, 0);

    // A second open must reuse the chart. No modal is shown, only one chart is loaded, the same
    // first item means the grid was not refilled, and the main window stays enabled.
    open("mnuMeasurement");
    EXPECT_TRUE(ModalScript::shown().isEmpty());
    int charts = 0;
    for (QWidget* w : Forms::loaded()) charts += qobject_cast<frmMeasurement*>(w) != nullptr;
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(grid->item(0, 0), first);
    EXPECT_TRUE(main->isEnabled());

    const QStringList expected = {
        "Dash|1/32 oz|.9 ml",           "Teaspoon|1/8 oz|3.7 ml",       "Tablespoon|3/8 oz|11.1 ml",
        "Pony|1 oz|29.5 ml",            "Wineglass|1.7 oz|50 ml",       "Split|2 oz|59.2 ml",
        "Miniature|4 oz|119 ml",        "Quarter cup|2 oz|59.2 ml",     "Half cup|4 oz|119 ml",
        "One cup|8 oz|257 ml",          "Half pint|8 oz|257 ml",        "Scoop|6.8 oz|200 ml",
        "Tenth|12.7 oz|375 ml",         "Pint|16.9 oz|500 ml",          "Fifth|25.4 oz|750 ml",
        "Quart|33.8 oz|1 liter",        "Imperial Quart|38.4 oz|1.137 liter", "Magnum|50.7 oz|1.5 liter",
        "Half gallon|59.2 oz|1.75 liter", "Double Magnum|101.4 oz|3.1 liter", "Gallon|128 oz|3.789 liter"};
    ASSERT_EQ(grid->columnCount(), 3);
    QStringList header;
    for (int c = 0; c < 3; ++c) header << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, QStringList({"", "Standard", "Metric"}));
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c) {
            cells << grid->item(r, c)->text();
            EXPECT_FALSE(grid->item(r, c)->flags() & Qt::ItemIsEditable);
        }
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, expected);
    // Integer division gives 133, so the first column is 133 pixels wide.
    EXPECT_EQ(grid->columnWidth(0), 2000 / 15);

    chart->close();
    // Events are processed so the close can finish before the chart is looked up again.
    QApplication::processEvents();
    EXPECT_EQ(Forms::find<frmMeasurement>(), nullptr);
}

// Under a dark scheme the cells take the list colours; the header row keeps
// the grid's own, the system's.
TEST_F(ToolsMenuTest, MeasurementChartHeaderKeepsItsOwnColours) {
    // Each field gets a distinct value so the checks below can tell which colour reached which
    // part of the grid.
    ColorScheme = {.BackgroundColor = 0x302820,
                   .TitleColor = 0x40C0FF,
                   .TextColor = 0xFFFFFF,
                   .TextListBoxColor = 0x101010,
                   .ButtonColor = 0xC0C0C0};
    open("mnuMeasurement");
    QTableWidget* grid = Forms::get<frmMeasurement>().findChild<QTableWidget*>("MSFlexGrid1");
    ASSERT_NE(grid, nullptr);
    // The cell area takes TextListBoxColor and the grid text takes TextColor. The header is
    // checked role by role against the application palette instead.
    EXPECT_EQ(RgbFromColor(grid->viewport()->palette().color(QPalette::Base)), 0x101010u);
    EXPECT_EQ(RgbFromColor(grid->palette().color(QPalette::Text)), 0xFFFFFFu);
    const QPalette system = QApplication::palette();
    const QPalette header = grid->horizontalHeader()->palette();
    for (auto role : {QPalette::Button, QPalette::ButtonText, QPalette::Window, QPalette::WindowText})
        EXPECT_EQ(header.color(role), system.color(role)) << role;
}

class SubstitutesTest : public ToolsMenuTest {
protected:
    void addIngredient(int id, const QString& name, const QVariant& group) {
        // An empty QVariant leaves Substitute NULL, which keeps that ingredient out of the list.
        ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient, Substitute) VALUES (?, ?, ?)", {id, name, group});
    }
    frmSubs& show() {
        frmSubs& subs = Forms::get<frmSubs>();
        subs.show();
        return subs;
    }
};

TEST_F(SubstitutesTest, ListsGroupedIngredientsOnlySorted) {
    addIngredient(900, "apricot nectar", 40);
    addIngredient(901, "Peach Nectar", 40);
    addIngredient(902, "No Group", QVariant());
    frmSubs& subs = show();
    EXPECT_EQ(subs.windowTitle(), "Ingredient Substitutes");
    EXPECT_EQ(subs.size(), QSize(244, 269));

    // Expected entries come from the table and are sorted with LessNoCase, so "apricot nectar"
    // must sit among capitalised names rather than after them.
    QStringList expected = column("SELECT Ingredient FROM Ingredients WHERE Substitute IS NOT NULL");
    std::sort(expected.begin(), expected.end(), LessNoCase);
    EXPECT_EQ(subs.List1()->items(), expected);
    EXPECT_TRUE(expected.contains("apricot nectar"));
    EXPECT_FALSE(subs.List1()->items().contains("No Group"));
    EXPECT_FALSE(subs.List1()->items().contains("Gin"));
    EXPECT_EQ(subs.txtDescription()->toPlainText(), "");
}

TEST_F(SubstitutesTest, AClickListsTheOtherMembersOfItsGroup) {
    addIngredient(900, "Cream", 50);
    addIngredient(901, "Heavy Cream", 50);
    addIngredient(902, "Half-and-half", 50);
    addIngredient(903, "Sole Member", 51);
    addIngredient(904, "Lime Cordial", 52);
    addIngredient(905, "lime cordial", 52);
    addIngredient(906, "Grenadine", 53);
    addIngredient(907, "Pomegranate Syrup", 53);
    addIngredient(908, "GRENADINE", 54);
    addIngredient(909, "Raspberry Syrup", 54);
    addIngredient(910, "Baker's Sugar", 55);
    addIngredient(911, "Sugar \"Fine\"", 55);
    frmSubs& subs = show();

    // A click lists the other members of its group in insertion order and leaves out only the
    // clicked text. "GRENADINE" and "Grenadine" match apart from case but sit in groups 54 and 53,
    // so each gets only its own partner. The quotes and apostrophe must reach the lookup intact,
    // and a lone member gives "".
    const std::pair<const char*, const char*> clicks[] = {
        {"Half-and-half", "Cream\nHeavy Cream\n"},
        {"Cream", "Heavy Cream\nHalf-and-half\n"},
        {"Sole Member", ""},
        {"Lime Cordial", "lime cordial\n"},
        {"lime cordial", "Lime Cordial\n"},
        {"GRENADINE", "Raspberry Syrup\n"},
        {"Grenadine", "Pomegranate Syrup\n"},
        {"Baker's Sugar", "Sugar \"Fine\"\n"},
        {"Sugar \"Fine\"", "Baker's Sugar\n"},
        {"Bourbon", "Rye Whiskey\n"},
    };
    for (const auto& [entry, others] : clicks) {
        EXPECT_EQ(click(subs, entry), others) << entry;
    }
}

TEST_F(SubstitutesTest, NoGroupsGiveAnEmptyList) {
    // Two cases give zero entries: every Substitute being NULL, and an empty table. The unload
    // between them makes the second show build a new window.
    ExecuteSQL("UPDATE Ingredients SET Substitute = NULL");
    EXPECT_EQ(show().List1()->ListCount(), 0);
    Forms::Unload(Forms::find<frmSubs>());
    ExecuteSQL("DELETE FROM Ingredients");
    EXPECT_EQ(show().List1()->ListCount(), 0);
}

TEST_F(ToolsMenuTest, TipsListInTableOrderAndShowTheClickedTip) {
    ExecuteSQL("INSERT INTO Tips (Title, Description) VALUES ('Muddling', NULL)");
    ExecuteSQL("INSERT INTO Tips (Title, Description) VALUES (?, ?)", {"Don't \"Bruise\" Gin", "Stir it.\r\nGently."});
    frmTips& tips = Forms::get<frmTips>();
    tips.show();
    EXPECT_EQ(tips.windowTitle(), "Bartending Tips");
    EXPECT_EQ(tips.size(), QSize(321, 250));
    const QStringList titles = column("SELECT Title FROM Tips");
    // Four titles: the two inserted here plus two already in the table. The list must follow the
    // table's order, not a sorted one.
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(tips.List1()->items(), titles);

    EXPECT_EQ(click(tips, "Chilling Glassware"), "Fill the glass with ice water while you mix.");
    // The stored "\r\n" must show as a single line break. The NULL description of "Muddling" must
    // show as empty text.
    EXPECT_EQ(click(tips, "Don't \"Bruise\" Gin"), "Stir it.\nGently.");
    EXPECT_EQ(click(tips, "Muddling"), "");
    EXPECT_EQ(click(tips, "Shaking"), "Shake hard for ten seconds.");
}
