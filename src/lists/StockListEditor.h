#pragma once
#include "Forms.h"
#include "StockLists.h"

#include <QDialog>
#include <memory>

namespace Ui {
class StockListEditor;
}
class ListBox;

// The two-list editor over one Boolean column of the ingredients: the left
// list holds the ingredients outside the set, the right list those inside
// it. Moves change only the lists; Save stores the right list.
class StockListEditor : public QDialog {
    Q_OBJECT
public:
    ~StockListEditor() override;

    ListBox* lstList() const;
    ListBox* lstStock() const;

    void Form_Load();
    void cmdAdd_Click();
    void lstList_DblClick() { cmdAdd_Click(); }
    void cmdRemove_Click();
    void lstStock_DblClick() { cmdRemove_Click(); }
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClearList_Click();
    void cmdPrintList_Click();
    virtual void cmdMoveToCurrentStock_Click() = 0;

protected:
    struct Kind {
        IngredientList list;  // the edited list
        QString caption;
        QString rightTitle;   // label of the right list
        QString printButton;  // caption of the print button
        QString printTitle;   // title line of the printout
        bool printsLeftList;
        QSize clientSize;
        bool fixedSize;
    };
    explicit StockListEditor(const Kind& kind);

    // The stock window tracks whether its stock may have changed.
    virtual void listsChanged() {}
    // Stores the right list as the edited one.
    virtual void store(const QStringList& names) = 0;


    std::unique_ptr<Ui::StockListEditor> ui;
    const Kind kind_;

private:
    void fill(ListBox* list, bool onList);
    void move(ListBox* from, ListBox* to, bool belowSelection);
    FormRegistration registration_{this};
};
