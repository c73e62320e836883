/*
 * Configures the stock editor for the shopping list: a sizable window whose printout lists the
 * right side. Its move button puts the shown right list into stock, unsaved edits included, and
 * moves those names back to the left.
 */
#include "frmShoppingList.h"

#include "ListBox.h"

frmShoppingList::frmShoppingList()
    : StockListEditor({IngredientList::ShoppingList, QStringLiteral("Shopping List"),
                       QStringLiteral("Ingredients in Shopping List"), QStringLiteral("Print Shopping List"),
                       QStringLiteral("Shopping List"), false, QSize(7470 / 15, 6810 / 15), false}) {}

void frmShoppingList::store(const QStringList& names) { StoreShoppingList(names); }

void frmShoppingList::cmdMoveToCurrentStock_Click() {
    const QStringList shown = lstStock()->items();
    MoveIntoStockAndEmptyShoppingList(shown);
    lstStock()->Clear();
    for (const QString& name : shown) lstList()->AddItem(name);
}
