#include "EditingFixture.h"
#include "SchemeContrast.h"
#include "frmAddDrink.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"

#include <QAbstractItemView>

// Under a dark scheme every caption of the editors reads on its face.
TEST_F(EditingTest, DarkSchemeCaptionsReadInTheEditors) {
    ColorScheme = DarkScheme;
    select(*main, "BOURBON SOUR");
    for (QWidget* w : {static_cast<QWidget*>(&Forms::get<frmAddDrink>()),
                       static_cast<QWidget*>(&Forms::get<frmModifyDrink>()),
                       static_cast<QWidget*>(&Forms::get<frmModifyIngredients>())}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_GE(ExpectCaptionsReadable(*w), 2);
    }
}

// The glass combo drops its list down in the same colours as the ingredient
// combos: the box colours, not the system's menu colours.
TEST_F(EditingTest, DarkSchemeGlassListDropsDownLikeTheIngredientLists) {
    ColorScheme = DarkScheme;
    frmAddDrink& add = Forms::get<frmAddDrink>();
    add.show();
    for (QComboBox* combo : {control<QComboBox>(&add, "cmbGlass"), ingredient(&add, 1)}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        EXPECT_EQ(RoleRgb(list->viewport(), QPalette::Active, QPalette::Base), DarkScheme.TextListBoxColor);
        EXPECT_EQ(RoleRgb(list->parentWidget(), QPalette::Active, QPalette::Window), DarkScheme.TextListBoxColor);
        EXPECT_EQ(RoleRgb(list, QPalette::Active, QPalette::Text), DarkScheme.TextColor);
        // Painted as a list entry, not as a menu item in the menu colours.
        EXPECT_FALSE(combo->itemDelegate()->inherits("QComboMenuDelegate"));
        combo->hidePopup();
    }
}
