#pragma once
#include "StockListEditor.h"

// "Current Stock": which ingredients are in stock.
class frmCurrentStock : public StockListEditor {
    Q_OBJECT
public:
    frmCurrentStock();

    // A move, Clear List or a stored move of the shopping list happened
    // since the window loaded: Save must invalidate the stock caches.
    bool StockChanged = false;

    // Puts the stored shopping list into stock at once.
    void cmdMoveToCurrentStock_Click() override;

protected:
    void listsChanged() override { StockChanged = true; }
    void store(const QStringList& names) override;
};
