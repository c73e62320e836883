#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmModifyIngredients;
}

// The ingredient editor (modal): every ingredient in a grid; sets one
// ingredient's non-alcoholic flag or deletes one that no recipe uses.
class frmModifyIngredients : public QDialog {
    Q_OBJECT
public:
    frmModifyIngredients();
    ~frmModifyIngredients() override;

    void Form_Load();
    void LoadIngredientsGrid();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_SelChange();
    void ShowIngredientRow(qint32 ID, const QString& Name, const QString& YesNo);
    void UpdateDeleteButton(qint32 ID);
    void CommandUpdate_Click();
    void CommandDelete_Click();

    static QString BoolToYesNo(bool value);
    static bool YesNoToBool(const QString& text);

private:
    void showSelectedRow();
    void clearRowEditor();

    std::unique_ptr<Ui::frmModifyIngredients> ui;
    FormRegistration registration_{this};
    int shownRow_ = -1;  // the grid row in the row editor
};
