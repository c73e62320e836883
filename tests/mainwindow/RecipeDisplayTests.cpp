/*
 * Tests how the main window shows the selected drink: name, ingredient lines, directions, glass
 * name and picture, the position panel, and which favourite and submit menu items are visible.
 * Other tests cover broken or missing rows, a decode failure that must not leave the previous
 * drink's text, right-clicks that pop up the edit menu, list colours and Ctrl+click, and stepping
 * through every drink.
 */
#include "ColorScheme.h"
#include "Colors.h"
#include "Lib.h"
#include "Lookups.h"
#include "MainWindowFixture.h"
#include "RuntimeError.h"
#include "frmMain.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>

TEST_F(MainWindowTest, SelectingADrinkShowsItsRecipe) {
    // A PNG saved under a .gif name in Images; the picture label takes its 30 by 20 size.
    QDir().mkpath(home() + "/Images");
    QImage(30, 20, QImage::Format_RGB32).save(home() + "/Images/10.gif", "PNG");
    frmMain& m = start();
    select(m, "VIRGIN MARY");
    EXPECT_EQ(m.lblDrinkText(), "VIRGIN MARY");
    EXPECT_EQ(m.lstIngredients()->items(), QStringList({"4 oz Tomato Juice", "1 dash Hot Sauce", "Celery"}));
    EXPECT_EQ(m.lblDescriptionText(), "Stir with ice.\nGarnish with celery.");
    EXPECT_EQ(m.lblGlassTypeText(), "Highball Glass");
    const int index = int(entries(m).indexOf("VIRGIN MARY"));
    // Panel 3 counts from 1, e.g. the first entry reads "1 Drink of 7".
    EXPECT_EQ(m.StatusBar1()->panelText(3), QString("%1 Drink of 7").arg(index + 1));
    auto* pic = m.findChild<QLabel*>("picglass");
    EXPECT_EQ(pic->size(), QSize(30, 20));  // takes the picture's own size

    // No selection: only panel 3 changes.
    m.lstDrinks()->setListIndex(-1);
    EXPECT_EQ(m.StatusBar1()->panelText(3), "0 Drink of 7");
    EXPECT_EQ(m.lblDrinkText(), "VIRGIN MARY");
}

TEST_F(MainWindowTest, FavouriteAndSubmitItemsFollowTheDrink) {
    frmMain& m = start();
    // KIR is made both submitted and a favourite, the opposite of GIN AND TONIC on both menus.
    ExecuteSQL("UPDATE Drinks SET Submitted = 1, Favorite = 1 WHERE Name = ?", {EncodeText("KIR")});
    select(m, "GIN AND TONIC");
    const qint32 unsubmitted = FindDrinkID("GIN AND TONIC");
    EXPECT_EQ(m.submissionDrink(), unsubmitted);
    EXPECT_TRUE(MenuItem(m, "mnuSubmitDrink")->isVisible());
    EXPECT_TRUE(MenuItem(m, "mnuMarkAsFavorite")->isVisible());
    EXPECT_FALSE(MenuItem(m, "mnuRemoveFromFavorites")->isVisible());
    select(m, "KIR");
    EXPECT_FALSE(MenuItem(m, "mnuSubmitDrink")->isVisible());
    EXPECT_EQ(m.submissionDrink(), unsubmitted);  // kept from the last unsubmitted drink
    EXPECT_FALSE(MenuItem(m, "mnuMarkAsFavorite")->isVisible());
    EXPECT_TRUE(MenuItem(m, "mnuRemoveFromFavorites")->isVisible());
}

TEST_F(MainWindowTest, BrokenRowsDoNotStopTheDisplay) {
    frmMain& m = start();
    // A line whose ingredient row is gone, a bar in a name, a glass with no picture.
    const qint32 id = FindDrinkID("KIR");
    // The lost White Wine row leaves its line as amount only. The bar in "Cr|eme" is dropped from
    // the shown name.
    ExecuteSQL("DELETE FROM Ingredients WHERE Ingredient = ?", {"White Wine"});
    ExecuteSQL("UPDATE Ingredients SET Ingredient = ? WHERE Ingredient = ?", {"Cr|eme", QString::fromUtf8("Crème De Cassis")});
    select(m, "KIR");
    EXPECT_EQ(m.lstIngredients()->items(), QStringList({"1/2 oz Creme", "5 oz"}));
    EXPECT_EQ(id, FindDrinkID("KIR"));
    // A listed name that has no row any more.
    ExecuteSQL("DELETE FROM Drinks WHERE Name = ?", {EncodeText("MANHATTAN")});
    // MANHATTAN stays listed, but its row is gone: no lines and no message box.
    select(m, "MANHATTAN");
    EXPECT_TRUE(m.lstIngredients()->items().isEmpty());
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(MainWindowTest, AFailedPartShowsTheRestAndNothingOfThePreviousDrink) {
    frmMain& m = start();
    select(m, "VIRGIN MARY");  // the drink shown before
    ASSERT_FALSE(m.lblDescriptionText().isEmpty());
    // Directions too long to decode, and a line without an ingredient ID
    // ahead of the drink's other lines.
    const qint32 kir = FindDrinkID("KIR");
    // 40000 characters makes decoding fail with the Overflow error expected below.
    ExecuteSQL("UPDATE Drinks SET Description = ? WHERE ID = ?", {QString(40000, 'x'), kir});
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT IngID, Amount FROM DrinkInfo WHERE DrinkID = ?", {kir});
    QVariantList lines;
    for (; !rs->eof(); rs->moveNext()) lines << rs->field(0) << rs->field(1);
    rs->close();
    // KIR's lines are deleted and reinserted after a NULL-ingredient line, so that line comes
    // first.
    ExecuteSQL("DELETE FROM DrinkInfo WHERE DrinkID = ?", {kir});
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, NULL, ?)", {kir, EncodeText("1 splash")});
    for (qsizetype i = 0; i < lines.size(); i += 2)
        ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, ?, ?)", {kir, lines[i], lines[i + 1]});

    MsgBoxScript::expectError(RuntimeError::standardDescription(Err::Overflow));
    select(m, "KIR");
    EXPECT_EQ(m.lblDrinkText(), "KIR");
    EXPECT_EQ(m.lblDescriptionText(), "");  // not the previous drink's
    EXPECT_EQ(m.lblGlassTypeText(), GetGlassTypeName(23));
    // The NULL line shows its amount alone, and the later lines still appear.
    EXPECT_EQ(m.lstIngredients()->items(),
              QStringList({"1 splash", QString::fromUtf8("1/2 oz Crème De Cassis"), "5 oz White Wine"}));
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);  // the failure, once
    EXPECT_TRUE(MsgBoxScript::shown()[0].prompt.contains(RuntimeError::standardDescription(Err::Overflow)))
        << MsgBoxScript::shown()[0].prompt.toStdString();
}

TEST_F(MainWindowTest, RightButtonPopsUpTheEditMenu) {
    frmMain& m = start();
    auto* editMenu = m.findChild<QMenu*>("mnuTools");
    auto release = [&](QWidget* w, Qt::MouseButton b, Qt::MouseButtons held) {
        // b is the released button and held the buttons still down. The lambda returns whether the
        // edit menu showed, then hides it for the next call.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), b, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
        const bool shown = editMenu->isVisible();
        editMenu->hide();
        return shown;
    };
    EXPECT_TRUE(release(m.findChild<QWidget*>("Label3"), Qt::RightButton, Qt::NoButton));
    EXPECT_TRUE(release(m.findChild<QPlainTextEdit*>("lblDescription")->viewport(), Qt::RightButton, Qt::NoButton));
    EXPECT_FALSE(release(m.findChild<QWidget*>("Label3"), Qt::RightButton, Qt::LeftButton));  // both buttons
    EXPECT_FALSE(release(m.findChild<QWidget*>("txtSearch"), Qt::RightButton, Qt::NoButton));
    EXPECT_FALSE(release(m.findChild<QWidget*>("Label1"), Qt::LeftButton, Qt::NoButton));
    // No handler on these: the click must not reach the window's own.
    EXPECT_FALSE(release(m.findChild<QWidget*>("Label5"), Qt::RightButton, Qt::NoButton));
    EXPECT_FALSE(release(m.StatusBar1(), Qt::RightButton, Qt::NoButton));
    // The central widget passes the click to the window's own handler.
    EXPECT_TRUE(release(m.findChild<QWidget*>("centralwidget"), Qt::RightButton, Qt::NoButton));
}

TEST_F(MainWindowTest, ListsTakeTheListColourAndReclicksShowAgain) {
    frmMain& m = start();
    // The viewport's background must be the scheme's list colour.
    const QColor list = m.lstDrinks()->viewport()->palette().color(m.lstDrinks()->viewport()->backgroundRole());
    EXPECT_EQ(list, ColorFromRgb(ColorScheme.TextListBoxColor));
    select(m, "KIR");
    int clicks = 0;
    QObject::connect(m.lstDrinks(), &ListBox::Click, [&] { ++clicks; });
    const QRect row = m.lstDrinks()->visualRect(m.lstDrinks()->model()->index(m.lstDrinks()->ListIndex(), 0));
    // Ctrl+click on the selected row fires Click once and keeps the selection, so the same drink
    // can be shown again.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(row.center()), m.lstDrinks()->viewport()->mapToGlobal(QPointF(row.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(m.lstDrinks()->viewport(), &press);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m.lstDrinks()->Text(), "KIR");  // Ctrl+click does not unselect
    EXPECT_TRUE(m.lstDrinks()->selectionModel()->isSelected(m.lstDrinks()->model()->index(m.lstDrinks()->ListIndex(), 0)));
}

TEST_F(MainWindowTest, CheckEveryDrinkShowsEachInTurn) {
    frmMain& m = start();
    // Steps through every drink and stops on the last entry.
    m.Command1_Click();
    EXPECT_EQ(m.lblDrinkText(), entries(m).last());
    EXPECT_EQ(m.StatusBar1()->panelText(3), "7 Drink of 7");
}
