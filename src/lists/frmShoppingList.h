#pragma once
#include "StockListEditor.h"

// "Shopping List": which ingredients are to be bought.
class frmShoppingList : public StockListEditor {
    Q_OBJECT
public:
    frmShoppingList();

    // Puts the shown shopping list into stock and empties the stored one.
    void cmdMoveToCurrentStock_Click() override;

protected:
    void store(const QStringList& names) override;
};
