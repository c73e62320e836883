#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// One ingredient's row as stored, for the ingredient editor to convert and
// show as it always has. A column the file lacks reads as Null.
struct IngredientRow {
    QVariant id, name, nonAlcohol;
};
// Every ingredient, in the engine's name order, each handed to `row` as it
// is read: the rows before a failing read have been handed.
void ReadIngredients(const std::function<void(const IngredientRow&)>& row);
// Every ingredient's name as stored (Null for none), in the engine's name
// order, each handed to `name` as it is read.
void ReadIngredientNames(const std::function<void(const QVariant&)>& name);
// Whether a recipe line uses the ingredient.
bool IngredientInUse(qint32 id);
// Sets or clears the ingredient's non-alcoholic flag, and invalidates the
// non-alcoholic views with it: whole or not at all.
void SetIngredientNonAlcoholic(qint32 id, bool nonAlcoholic);
