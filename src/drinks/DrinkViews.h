#pragma once
#include "DBLib.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class RuntimeError;

// The list views computed from the recipe lines: 2 drinks available with the
// current stock, 3 non-alcoholic drinks, 4 non-alcoholic drinks available
// with the current stock. Each keeps its answer, the drinks it lists.

// The name under which a computed view keeps its answer.
QString ComputedViewFlag(int viewCode);
// The ingredients in stock (only the non-alcoholic ones with `nonAlcoholicOnly`).
int CountStockIngredients(bool nonAlcoholicOnly);

struct ComputedDrinkView {
    struct Listed {
        qint32 id;
        QVariant name;  // as stored
    };
    std::vector<Listed> listed;  // in ID order
    qint64 candidates = 0;       // drinks tested: the progress bar steps once for each
    double expected = 0;         // the progress bar's size, before its margin
    QList<qint32> mark, unmark;  // drinks to add to and take out of the stored answer, in ID order
    Database::Stamp computedAt;  // the data it was computed from, for the cache write
};
// The rows of a stored list view, each handed to `row` as stored (name, ID)
// in the engine's order: every drink with an empty `flag`, else the drinks
// `flag` lists ("Favorite", or a computed view's name for its stored answer;
// no other column is taken).
using DrinkViewRow = std::function<void(const QVariant& name, const QVariant& id)>;
void ReadDrinkViewRows(const QString& flag, const DrinkViewRow& row);

// Called for a drink row whose ID cannot be read; the row is left out.
using UnreadableDrink = std::function<void(const QVariant& id, const QString& what, const RuntimeError& failure)>;
// The drinks a computed view lists, reading every recipe line once: a
// candidate is a drink with a line whose ingredient is in the view's set, and
// it is listed when all its lines are. The stored answer's changes make it
// mark exactly the listed drinks, so the computed and the cached view agree
// even where two drinks share a name.
ComputedDrinkView ComputeDrinkView(int viewCode, const UnreadableDrink& unreadable);
