#pragma once
#include "RecipeEditor.h"

#include <QList>
#include <QVariant>
#include <memory>

namespace Ui {
class frmModifyDrink;
}

// Modify Drink (modal): the drink selected in the main list in the recipe
// editor; Update stores the edited recipe in its place.
class frmModifyDrink : public RecipeEditor {
    Q_OBJECT
public:
    frmModifyDrink();
    ~frmModifyDrink() override;

    void Form_Load();
    void cmdUpdate_Click();
    void cmdExit_Click();
    // False when the drink could not be read: the window is not shown.
    bool loaded() const { return loaded_; }

    // Selects the main list's entry equal to the name (case counts); no
    // step of the dialog calls it.
    void SelectDrinkInMainList(const QString& DrinkName);

private:

    std::unique_ptr<Ui::frmModifyDrink> ui;
    QString oldName_;
    qint32 oldId_ = 0;
    // Stored recipe lines beyond the editor's rows, as read.
    QList<KeptLine> hiddenLines_;
    bool loaded_ = false;
};
