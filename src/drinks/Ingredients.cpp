/*
 * Reads the ingredient table for the editors and changes one of its flags. Each row is handed to
 * the caller's callback as the recordset advances, and a column missing from the row is read as an
 * empty value. The use check counts recipe lines. The non-alcoholic flag is changed inside its own
 * transaction, together with the cache invalidation.
 */
#include "Ingredients.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "RuntimeError.h"

namespace {
// A column missing from the file leaves its value empty, as a Null does.
QVariant fieldOrNull(const Recordset& rs, const QString& name) {
    try {
        return rs.field(name);
    } catch (const RuntimeError& e) {
        // Only the item-not-found error counts as a missing column; any other failure reaches the
        // caller.
        if (e.number() != Err::ItemNotFound) throw;
        return {};
    }
}
}  // namespace

void ReadIngredients(const std::function<void(const IngredientRow&)>& row) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT * FROM Ingredients ORDER BY Ingredient"));
    for (; !rs->eof(); rs->moveNext())
        row({fieldOrNull(*rs, QStringLiteral("ID")), fieldOrNull(*rs, QStringLiteral("Ingredient")),
             fieldOrNull(*rs, QStringLiteral("NonAlcohol"))});
    rs->close();
}

void ReadIngredientNames(const std::function<void(const QVariant&)>& name) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT Ingredient FROM Ingredients ORDER BY Ingredient"));
    for (; !rs->eof(); rs->moveNext()) name(rs->field(0));
    rs->close();
}

bool IngredientInUse(qint32 id) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT COUNT(IngID) FROM DrinkInfo WHERE IngID = ?"), {id});
    // COUNT always yields one row, even when nothing matches, so field 0 is read without an eof
    // check; zero means unused.
    const bool used = CDbl(rs->field(0)) != 0;
    rs->close();
    return used;
}

void SetIngredientNonAlcoholic(qint32 id, bool nonAlcoholic) {
    // The flag and the caches that depend on it change together.
    Transaction tx(DrinkDatabase);
    // The flag goes into the SQL text as 1 or 0; only the ID is bound as a parameter.
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET NonAlcohol = %1 WHERE ID = ?").arg(nonAlcoholic ? 1 : 0), {id});
    InvalidateNonAlcoholicCaches();
    tx.commit();
}
