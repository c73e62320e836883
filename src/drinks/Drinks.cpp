#include "Drinks.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Ingredients.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"

namespace {
std::optional<DrinkRow> firstDrink(const QString& sql, const QVariant& key) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql, {key});
    if (rs->eof()) return std::nullopt;
    DrinkRow row{rs->field(0), rs->field(1), rs->field(2), rs->field(3), rs->field(4), rs->field(5)};
    rs->close();
    return row;
}
}  // namespace

std::optional<DrinkRow> ReadDrink(const QString& name) {
    return firstDrink(QStringLiteral("SELECT ID, Name, Description, GlassType, Favorite, Submitted FROM Drinks WHERE Name = ?"),
                      EncodeText(name));
}

std::optional<DrinkRow> ReadDrinkById(qint64 id) {
    return firstDrink(QStringLiteral("SELECT ID, Name, Description, GlassType, Favorite, Submitted FROM Drinks WHERE ID = ?"),
                      id);
}

void RecipeLine::requireIngredient() const {
    if (!hasIngredient) throw RuntimeError(Err::NoCurrentRecord);
}

QList<RecipeLine> ReadRecipeLines(qint64 drinkId) {
    QList<RecipeLine> lines;
    RecordsetPtr rs = OpenReadOnlyRecordset(
        QStringLiteral("SELECT DrinkInfo.IngID, DrinkInfo.Amount, Ingredients.ID IS NOT NULL, Ingredients.Ingredient, "
                       "Ingredients.NonAlcohol, Ingredients.Substitute "
                       "FROM DrinkInfo LEFT JOIN Ingredients ON Ingredients.ID = DrinkInfo.IngID "
                       "WHERE DrinkInfo.DrinkID = ? ORDER BY DrinkInfo.rowid"),
        {drinkId});
    for (; !rs->eof(); rs->moveNext())
        lines.append({rs->field(0), rs->field(1), rs->integer(2).value_or(0) != 0, rs->field(3), rs->field(4), rs->field(5)});
    rs->close();
    return lines;
}

void DeleteDrink(const QString& name) {
    // The lines go with the very rows deleted, by their IDs: a stored name
    // that is not upper case (another tool wrote it) must not leave its lines
    // behind, nor take another drink's. Both deletes or neither.
    Transaction tx(DrinkDatabase);
    QVariantList ids;
    {
        RecordsetPtr rows = OpenReadOnlyRecordset(QStringLiteral("SELECT ID FROM Drinks WHERE Name = ?"), {EncodeText(name)});
        for (; !rows->eof(); rows->moveNext()) ids << rows->field(0);
    }
    for (const QVariant& id : ids) {
        ExecuteSQL(QStringLiteral("DELETE FROM Drinks WHERE ID = ?"), {id});
        ExecuteSQL(QStringLiteral("DELETE FROM DrinkInfo WHERE DrinkID = ?"), {id});
    }
    tx.commit();
}

void SetFavorite(const QString& name, bool favorite) {
    ExecuteSQL(favorite ? QStringLiteral("UPDATE Drinks SET Favorite = 1 WHERE Name = ?")
                        : QStringLiteral("UPDATE Drinks SET Favorite = 0 WHERE Name = ?"),
               {EncodeText(name)});
}

void AddMissingToShoppingList(const QString& name) {
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET ShoppingList = 1 WHERE CurrentStock = 0 AND ID IN "
                              "(SELECT DrinkInfo.IngID FROM Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID "
                              "WHERE Drinks.Name = ?)"),
               {EncodeText(name)});
}

void ResetDatabase() {
    Transaction tx(DrinkDatabase);
    ExecuteSQL(QStringLiteral("UPDATE Drinks SET Favorite=0"));
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET CurrentStock=0"));
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET ShoppingList=0"));
    InvalidateStockCaches();
    InvalidateNonAlcoholicCaches();
    tx.commit();
}

bool DeleteUnusedIngredient(qint32 id) {
    // The check's read holds the file until the commit: no other program can
    // add a line using the ingredient between the check and the delete.
    Transaction tx(DrinkDatabase);
    if (IngredientInUse(id)) return false;
    ExecuteSQL(QStringLiteral("DELETE FROM Ingredients WHERE ID = ?"), {id});
    tx.commit();
    return true;
}

qint32 NextDrinkID() {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT MAX(ID) FROM Drinks"));
    const QVariant max = rs->field(0);
    rs->close();
    return max.isNull() ? 1 : CLng(CDbl(max) + 1);
}

void StoreRows(qint32 drinkId, const QList<RecipeRow>& rows, QStringList& created) {
    for (const RecipeRow& row : rows) {
        // Blanks around a typed name would make a second ingredient of a known one.
        const QString name = Trim(row.ingredient);
        if (name.isEmpty()) continue;
        qint32 id = FindIngredientID(name);
        if (id == -1) {
            id = AddIngredient(name, QString(), QString());
            created.append(name);
        }
        AddDrinkIngredient(drinkId, id, row.amount);
    }
}

qint32 SaveNewDrink(const QString& name, const QString& glass, const QString& description,
                    const QList<RecipeRow>& rows, QStringList& created) {
    Transaction tx(DrinkDatabase);
    if (FindDrinkID(name) != -1) throw DrinkNameTaken{};
    const qint32 id = NextDrinkID();
    StoreRows(id, rows, created);
    // Not yet submitted: the main window offers it for submission.
    AddDrink(id, name, GetGlassID(glass), description, QString(), QStringLiteral("False"), QString(), QString(),
             QString());
    UpdateDrinkFlags(id);
    tx.commit();
    return id;
}

void UpdateDrink(qint32 oldId, const QString& oldName, const QString& name, const QString& glass,
                 const QString& description, const QList<RecipeRow>& rows, const QList<KeptLine>& kept,
                 QStringList& created) {
    Transaction tx(DrinkDatabase);
    if (name != oldName && FindDrinkID(name) != -1) throw DrinkNameTaken{};
    // The user's mark stays with the drink; Submitted does not, as the
    // changed drink may be offered again.
    const std::optional<DrinkRow> old = ReadDrinkById(oldId);
    const bool favorite = old && !old->favorite.isNull() && CBool(old->favorite);
    // The drink being edited, by its ID: another row of the same name is
    // another drink.
    ExecuteSQL(QStringLiteral("DELETE FROM Drinks WHERE ID = ?"), {oldId});
    ExecuteSQL(QStringLiteral("DELETE FROM DrinkInfo WHERE DrinkID = ?"), {oldId});
    // Read after the delete: the drink keeps its ID only when it had the largest.
    const qint32 id = NextDrinkID();
    StoreRows(id, rows, created);
    // The lines the editor could not show follow its rows, as they were.
    for (const KeptLine& line : kept)
        ExecuteSQL(QStringLiteral("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, ?, ?)"),
                   {id, line.ingredient, line.amount});
    AddDrink(id, name, GetGlassID(glass), description, favorite ? QStringLiteral("True") : QString(), QString(), QString(),
             QString(), QString());
    UpdateDrinkFlags(id);
    tx.commit();
}
