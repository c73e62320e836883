#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The two lists kept as a mark on each ingredient: what is in stock, and
// what is to be bought.
enum class IngredientList { CurrentStock, ShoppingList };

// The names of the ingredients on the list (`onList`) or off it, in the
// engine's name order, each handed to `name` as it is read (a missing name
// as empty text).
void ReadIngredientList(IngredientList list, bool onList, const std::function<void(const QString&)>& name);
// Every ingredient's name, in the engine's own order, as ReadIngredientList
// hands them.
void ReadEveryIngredientName(const std::function<void(const QString&)>& name);

// Stores the stock as exactly the named ingredients, whole or not at all;
// with `changed` the stock views are invalidated with it.
void StoreCurrentStock(const QStringList& names, bool changed);
// Stores the shopping list as exactly the named ingredients, whole or not at all.
void StoreShoppingList(const QStringList& names);

// Puts every ingredient of the stored shopping list into stock and empties
// the list, whole or not at all; returns their names in the engine's name
// order. `stockChanged` is set as soon as one goes into stock; once it is
// set, before or now, the stock views are invalidated with the change.
QStringList MoveShoppingListIntoStock(bool& stockChanged);
// Puts the named ingredients into stock and empties the stored shopping
// list, whole or not at all; the stock views are invalidated when a name
// was given.
void MoveIntoStockAndEmptyShoppingList(const QStringList& names);
