#include "frmShoppingList.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "ListBox.h"

frmShoppingList::frmShoppingList()
    : StockListEditor({QStringLiteral("ShoppingList"), QStringLiteral("Ingredient"), QStringLiteral("Shopping List"),
                       QStringLiteral("Ingredients in Shopping List"), QStringLiteral("Print Shopping List"),
                       QStringLiteral("Shopping List"), false, QSize(7470 / 15, 6810 / 15), false}) {}

void frmShoppingList::cmdMoveToCurrentStock_Click() {
    const QStringList shown = lstStock()->items();
    {
        Transaction tx(DrinkDatabase);
        ExecuteSQL(QStringLiteral("UPDATE Ingredients SET ShoppingList = 0"));
        for (const QString& name : shown)
            ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = 1 WHERE Ingredient = ?"), {name});
        if (!shown.isEmpty()) InvalidateStockCaches();
        tx.commit();
    }
    lstStock()->Clear();
    for (const QString& name : shown) lstList()->AddItem(name);
}
