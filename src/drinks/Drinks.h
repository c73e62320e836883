#pragma once
#include "DBLib.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// One read of the file across the reads it spans (a drink, its lines, its
// glass): the file's lock is taken and its change check made once, as when
// the drink's row stayed open while its lines were read. For reads only:
// it ends without committing.
class DrinkReadScope {
public:
    DrinkReadScope() : tx_(DrinkDatabase) {}

private:
    Transaction tx_;
};

// A drink's row as stored (texts still encoded), for each window to convert
// and report as it always has.
struct DrinkRow {
    QVariant id, name, description, glassType, favorite, submitted;
};
// The first drink stored under the name, or none.
std::optional<DrinkRow> ReadDrink(const QString& name);
// The drink with the ID, or none.
std::optional<DrinkRow> ReadDrinkById(qint64 id);

// One recipe line as stored, with its ingredient's row when there is one.
// Values come as stored (text still encoded), so each window converts and
// reports them as it always has.
struct RecipeLine {
    QVariant ingredientId;  // DrinkInfo.IngID
    QVariant amount;        // DrinkInfo.Amount
    bool hasIngredient = false;
    QVariant ingredient;  // Ingredients.Ingredient
    QVariant nonAlcohol;  // Ingredients.NonAlcohol
    QVariant substitute;  // Ingredients.Substitute
    // The engine's no-current-row error when the line's ingredient has no row,
    // as reading a field of the missing row gave.
    void requireIngredient() const;
};

// A drink's recipe lines in their stored order, each with its ingredient,
// in one read.
QList<RecipeLine> ReadRecipeLines(qint64 drinkId);

// Deletes every drink stored under the name and their recipe lines, all or
// nothing. The lines go by the IDs deleted, so a name stored in another case
// leaves none behind and takes no other drink's.
void DeleteDrink(const QString& name);
// Marks or unmarks every drink stored under the name as a favourite.
void SetFavorite(const QString& name, bool favorite);
// Puts on the shopping list the ingredients of the named drink that are not
// in stock.
void AddMissingToShoppingList(const QString& name);
// Clears every favourite, the whole stock and the whole shopping list, and
// has the three computed views computed again: all or nothing, so that no
// cached view outlives the stock it was computed from.
void ResetDatabase();
// Deletes the ingredient unless a recipe line uses it, checked inside the
// delete's own transaction: another program may have used it since the
// caller looked. Returns whether it was deleted.
bool DeleteUnusedIngredient(qint32 id);

// A recipe row as the user left it in an editor.
struct RecipeRow {
    QString amount;
    QString ingredient;
};
// A stored recipe line an editor could not show: kept as it was.
struct KeptLine {
    QVariant ingredient;
    QVariant amount;
};
// Thrown by a save, inside its transaction, when another drink holds the
// name: another program may have taken it since the editor checked.
struct DrinkNameTaken {};

// The ID a new drink takes: one past the largest.
qint32 NextDrinkID();
// One recipe line per filled row, in row order, creating missing
// ingredients (their names appended to `created`).
void StoreRows(qint32 drinkId, const QList<RecipeRow>& rows, QStringList& created);
// Stores a new drink, not yet submitted, with its lines and view flags, whole
// or not at all; returns its ID.
qint32 SaveNewDrink(const QString& name, const QString& glass, const QString& description,
                    const QList<RecipeRow>& rows, QStringList& created);
// Replaces the drink `oldId` (stored as `oldName`) by the one given, whole or
// not at all: its rows, then the kept lines after them. The drink keeps its
// ID only when it had the largest, and its favourite mark; it counts as not
// yet submitted.
void UpdateDrink(qint32 oldId, const QString& oldName, const QString& name, const QString& glass,
                 const QString& description, const QList<RecipeRow>& rows, const QList<KeptLine>& kept,
                 QStringList& created);
