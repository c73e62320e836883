#pragma once
#include "RecipeEditor.h"

#include <memory>

namespace Ui {
class frmAddDrink;
}

// Add Drink (modal): a new recipe with up to twelve ingredient lines; Save
// stores it, lists it in the main window and hands it to the submission
// dialog.
class frmAddDrink : public RecipeEditor {
    Q_OBJECT
public:
    frmAddDrink();
    ~frmAddDrink() override;

    void Form_Load();
    void cmdSave_Click();
    void cmdExit_Click();
    bool CheckForEmptyIngredients(QComboBox* inListBox, QLineEdit* inTextBox);

private:
    std::unique_ptr<Ui::frmAddDrink> ui;
};
