#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The Find window's reads: each search reads its rows here and hands them
// on one by one, so that the window can step its progress bar as it goes.

// Every ingredient's name as stored, in the engine's order.
QStringList ReadIngredientNames();

// Reads every drink's directions in the engine's order and calls `row` once
// per drink: with its decoded name (empty for a missing one) when its
// decoded directions, upper-cased, contain `upperPart`, else with null. An
// empty text contains nothing, so an empty search lists only drinks whose
// directions are not empty. The name is valid until the next call.
using DirectionsRow = std::function<void(const QStringView* name)>;
void SearchDirections(const QString& upperPart, const DirectionsRow& row);

// The recipe lines that use the ingredient, counted by their drink's name.
double CountDrinkLinesWithIngredient(qint32 ingredientId);
// Each drink that uses the ingredient, once, by its decoded name, in the
// engine's order.
void SearchIngredient(qint32 ingredientId, const std::function<void(const QString& name)>& row);
