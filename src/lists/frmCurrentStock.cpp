/*
 * Configures the stock editor for the in-stock set: a fixed-size window whose printout lists the
 * left side, the ingredients not in stock. StockChanged records moves for Save, and the
 * shopping-list move brings its names into the lists.
 */
#include "frmCurrentStock.h"

#include "ListBox.h"

#include <QSet>

frmCurrentStock::frmCurrentStock()
    : StockListEditor({IngredientList::CurrentStock, QStringLiteral("Current Stock"),
                       QStringLiteral("Ingredients in Stock:"), QStringLiteral("Print Ingredient List"),
                       QStringLiteral("Ingredients Not In Stock"), true, QSize(7425 / 15, 6870 / 15), true}) {}

void frmCurrentStock::store(const QStringList& names) { StoreCurrentStock(names, StockChanged); }

// Names are compared case-folded. Every left entry matching a moved name leaves, whatever its
// case. A moved name joins the right list only if no case-folded equal is already there, and only
// once, since a second remove of the same key returns false.
void frmCurrentStock::cmdMoveToCurrentStock_Click() {
    const QStringList moved = MoveShoppingListIntoStock(StockChanged);
    if (moved.isEmpty()) return;

    // The moved names leave the left list and join the right one; other
    // unsaved edits of the lists stay as they are.
    QSet<QString> pending;
    for (const QString& name : moved) pending.insert(name.toCaseFolded());
    ListBox* left = lstList();
    const QStringList leftNames = left->items();
    for (qsizetype i = leftNames.size() - 1; i >= 0; --i)
        if (pending.contains(leftNames.at(i).toCaseFolded())) left->RemoveItem(int(i));
    for (const QString& name : lstStock()->items()) pending.remove(name.toCaseFolded());
    for (const QString& name : moved)
        if (pending.remove(name.toCaseFolded())) lstStock()->AddItem(name);
}
