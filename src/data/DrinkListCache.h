#pragma once
#include "HashTable.h"

#include <QStringList>
#include <memory>

// The ingredient set the drink tests look recipe lines up in; replaced by
// every build.
extern std::shared_ptr<HashTable> IngredientSet;

bool IsDrinkInStock(qint32 DrinkID);
bool IsDrinkInStockNonAlcoholic(qint32 DrinkID);
bool IsDrinkNonAlcoholic(qint32 DrinkID);
std::shared_ptr<HashTable> BuildIngredientSet(bool StockOnly, bool StockAndNonAlcohol);

// Stores the given drink-list entries (decoded names) as the cached view of
// FlagColumn and marks it valid. Yields after entries 0, 10, 20, ...
void CacheDrinkList(const QString& FlagColumn, const QStringList& entries);
bool IsDrinkListCached(const QString& FlagColumn);
void InvalidateStockCaches();
void InvalidateNonAlcoholicCaches();
void UpdateDrinkFlags(qint32 DrinkID);
