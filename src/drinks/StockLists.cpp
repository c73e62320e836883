/*
 * Reads and writes the two marks each ingredient carries, in stock and on the shopping list.
 * column() turns the list into the column name written into the SQL text. A store replaces a list
 * by clearing the column on every row and then setting it by name, all in one transaction. The
 * moves mark names in stock and clear the shopping list. Only stock changes invalidate the stock
 * caches, before the commit.
 */
#include "StockLists.h"

#include "DBLib.h"
#include "DrinkListCache.h"

namespace {
QString column(IngredientList list) {
    // Any value other than CurrentStock maps to the shopping-list column.
    return list == IngredientList::CurrentStock ? QStringLiteral("CurrentStock") : QStringLiteral("ShoppingList");
}

void readNames(const QString& sql, const std::function<void(const QString&)>& name) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) name(rs->field(QStringLiteral("Ingredient")).toString());
    rs->close();
}

// Inside the caller's transaction.
void markInStock(const QString& name) {
    // Every row with this name is marked, so duplicate names are all put in stock.
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock = 1 WHERE Ingredient = ?"), {name});
}

void emptyShoppingList() { ExecuteSQL(QStringLiteral("UPDATE Ingredients SET ShoppingList = 0")); }

// Inside the caller's transaction.
void storeList(IngredientList list, const QStringList& names) {
    // Clearing first leaves exactly the given names marked; a name that matches no row marks
    // nothing.
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 0").arg(column(list)));
    const QString mark = QStringLiteral("UPDATE Ingredients SET %1 = 1 WHERE Ingredient = ?").arg(column(list));
    for (const QString& name : names) ExecuteSQL(mark, {name});
}
}  // namespace

void ReadIngredientList(IngredientList list, bool onList, const std::function<void(const QString&)>& name) {
    readNames(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE %1 = %2 ORDER BY Ingredient")
                  .arg(column(list), onList ? QStringLiteral("1") : QStringLiteral("0")),
              name);
}

void ReadEveryIngredientName(const std::function<void(const QString&)>& name) {
    readNames(QStringLiteral("SELECT Ingredient FROM Ingredients"), name);
}

void StoreCurrentStock(const QStringList& names, bool changed) {
    Transaction tx(DrinkDatabase);
    storeList(IngredientList::CurrentStock, names);
    // The caller decides whether the stock changed. With false, the caches stay as they were even
    // though the column was rewritten.
    if (changed) InvalidateStockCaches();
    tx.commit();
}

void StoreShoppingList(const QStringList& names) {
    Transaction tx(DrinkDatabase);
    storeList(IngredientList::ShoppingList, names);
    tx.commit();
}

QStringList MoveShoppingListIntoStock(bool& stockChanged) {
    QStringList moved;
    Transaction tx(DrinkDatabase);
    RecordsetPtr rs =
        OpenReadOnlyRecordset(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE ShoppingList = 1 ORDER BY Ingredient"));
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = rs->field(0).toString();
        markInStock(name);
        // This is only ever set to true, never reset. An empty list with false passed in
        // invalidates nothing; with true passed in, it still invalidates.
        stockChanged = true;
        moved << name;
    }
    rs->close();
    // The list is cleared only after every marked name has been read and moved.
    emptyShoppingList();
    if (stockChanged) InvalidateStockCaches();
    tx.commit();
    return moved;
}

void MoveIntoStockAndEmptyShoppingList(const QStringList& names) {
    Transaction tx(DrinkDatabase);
    emptyShoppingList();
    for (const QString& name : names) markInStock(name);
    // Any given name invalidates, even one that was already in stock.
    if (!names.isEmpty()) InvalidateStockCaches();
    tx.commit();
}
