#include "ListsFixture.h"
#include "SchemeContrast.h"
#include "frmCurrentStock.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"

#include <QListView>

// Under a dark scheme every caption of the stock lists and the print
// selection reads on its face, the side options and the print buttons that
// open disabled included, before and after a drink is chosen.
TEST_F(ListsTest, DarkSchemeCaptionsReadInTheListWindows) {
    ColorScheme = DarkScheme;
    for (QWidget* w : {static_cast<QWidget*>(&Forms::get<frmCurrentStock>()),
                       static_cast<QWidget*>(&Forms::get<frmShoppingList>())}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_GE(ExpectCaptionsReadable(*w), 2);
    }
    frmPrintList& print = Forms::get<frmPrintList>();
    for (const char* name : {"OptionLeftPrint", "OptionRightPrint", "cmdPrintRegular"})
        EXPECT_FALSE(print.findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_EQ(ExpectCaptionsReadable(print), 7);
    // An option button fills behind its caption with the window's colour.
    auto* left = print.findChild<QRadioButton*>("OptionLeftPrint");
    EXPECT_EQ(RoleRgb(left, QPalette::Active, left->backgroundRole()), DarkScheme.BackgroundColor);
    auto* drinks = print.findChild<QListView*>("lstPrintDrinks");
    drinks->setCurrentIndex(drinks->model()->index(0, 0));
    print.Timer1_Timer();
    EXPECT_TRUE(left->isEnabled());
    EXPECT_EQ(ExpectCaptionsReadable(print), 7);
}
