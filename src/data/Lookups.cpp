/*
 * Answers drink, ingredient and glass questions and adds rows through the database layer. Look-ups
 * bind the caller's value as a parameter and convert field 0 of the result with the Lib
 * conversions. A missing row or a Null field therefore surfaces as an error unless the function
 * checks eof first. Counts build their statement only from names the schema confirms, and counts
 * of computed drink views come from the drink-list cache instead of the database.
 */
#include "Lookups.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "Schema.h"

namespace {
// Field 0 of the first row; the engine's no-current-row error when there is none.
QVariant firstValue(const QString& sql, const QVariantList& params = {}) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql, params);
    QVariant v = rs->field(0);
    rs->close();
    return v;
}

bool given(const QString& text) { return !Trim(text).isEmpty(); }

// The table and column names a count joins into its text: only the
// database's own, so no other text ever reaches the statement.
QString knownTable(const QString& table) {
    if (!IsKnownTable(table))
        throw RuntimeError(Err::InvalidProcedureCall, QStringLiteral("There is no table named '%1' to count.").arg(table));
    return table;
}

QString knownColumn(const QString& table, const QString& column) {
    if (!IsKnownColumn(table, column))
        throw RuntimeError(Err::InvalidProcedureCall,
                           QStringLiteral("The table '%1' has no column named '%2' to count by.").arg(table, column));
    return column;
}
}  // namespace

QString GetGlassTypeName(qint16 GlassID) {
    // A Null glass name raises Invalid use of Null through CStr.
    return CStr(firstValue(QStringLiteral("SELECT GlassType FROM GlassTypes WHERE GlassID=?"), {int(GlassID)}));
}

qint16 GetGlassID(const QString& GlassName) {
    return CInt(firstValue(QStringLiteral("SELECT GlassID FROM GlassTypes WHERE GlassType=?"), {GlassName}));
}

QString GetIngredientName(const QString& IngredientID) {
    // The ID arrives as text and is parsed by CLng, so text that is not a number raises Type
    // mismatch before any query runs.
    return CStr(firstValue(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE ID =?"), {CLng(IngredientID)}));
}

qint32 LookupIngredientID(const QString& IngredientName) {
    // Raises when no ingredient has this name; FindIngredientID answers -1 instead.
    return CLng(firstValue(QStringLiteral("SELECT ID FROM Ingredients WHERE Ingredient=?"), {IngredientName}));
}

qint32 FindIngredientID(const QString& IngredientName) {
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID FROM Ingredients WHERE Ingredient=?"),
                                            {IngredientName});
    return rs->eof() ? -1 : CLng(rs->field(0));
}

qint32 FindDrinkID(const QString& DrinkName) {
    // Names are kept upper-cased and encoded, so the look-up matches the encoded upper-case form
    // exactly.
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID FROM Drinks WHERE Name=?"),
                                            {EncodeText(UCase(DrinkName))});
    return rs->eof() ? -1 : CLng(rs->field(0));
}

double CountRecords(const QString& TableName, const QString& Filter) {
    QString sql;
    // These two filters use one fixed statement and ignore TableName, so both give the same count.
    if (Filter == "CurrentStock" || Filter == "CurrentStockNoAlcohol") {
        sql = QStringLiteral(
            "SELECT DISTINCT COUNT(Drinks.Name) FROM (Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID) "
            "INNER JOIN Ingredients ON DrinkInfo.IngID = Ingredients.ID WHERE (((Ingredients.CurrentStock)=1))");
    } else if (Filter == "Favorite") {
        sql = "SELECT COUNT(*) FROM " + knownTable(TableName) + " WHERE " + knownColumn(TableName, "Favorite") + " = 1";
    } else if (Filter.contains("Known")) {
        // The column is the filter with every "Known" removed: "FavoriteKnown" counts rows whose
        // Favorite is 1, while "NonAlcoholicKnown" on Drinks comes from the cache.
        QString column = Filter;
        column.remove("Known");
        // A computed view's answer is kept apart from its table.
        if (TableName.compare(QLatin1String("Drinks"), Qt::CaseInsensitive) == 0)
            for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"})
                if (column.compare(QLatin1String(view), Qt::CaseInsensitive) == 0)
                    return double(CountCachedDrinks(QLatin1String(view)));
        sql = "SELECT COUNT(*) FROM " + knownTable(TableName) + " WHERE " + knownColumn(TableName, column) + "=1";
    } else {
        sql = "SELECT COUNT(*) FROM " + knownTable(TableName);
    }
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    // An empty result counts as 0.
    return rs->eof() ? 0.0 : CDbl(rs->field(0));
}

qint32 AddIngredient(const QString& Ingredient, const QString& Substitute, const QString& NonAlcohol) {
    qint32 id;
    {
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT MAX(ID) FROM Ingredients"));
        const QVariant max = rs->field(0);
        // The new ID is one past the highest: with 41 the largest, 42; an empty table starts at 1.
        id = max.isNull() ? 1 : CLng(CDbl(max) + 1);
    }
    EditableRecordsetPtr t = OpenEditableRecordset(QStringLiteral("Ingredients"));
    t->AddNew();
    t->setField("ID", id);
    // Blank or all-space fields are not set at all; only the ingredient name is proper-cased.
    if (given(Ingredient)) t->setField("Ingredient", ProperCase(Ingredient));
    if (given(Substitute)) t->setField("Substitute", Substitute);
    if (given(NonAlcohol)) t->setField("NonAlcohol", NonAlcohol);
    t->Update();
    t->Close();
    return id;
}

void AddDrinkIngredient(qint32 DrinkID, qint32 IngID, const QString& Amount) {
    EditableRecordsetPtr t = OpenEditableRecordset(QStringLiteral("DrinkInfo"));
    t->AddNew();
    t->setField("DrinkID", DrinkID);
    t->setField("IngID", IngID);
    // Amounts are stored encoded but not upper-cased.
    if (given(Amount)) t->setField("Amount", EncodeText(Amount));
    t->Update();
    t->Close();
}

// The Drinks row is written and closed before the view flags are set. Each flag is false when
// blank. A flag given as text that is no number raises Type mismatch from CBool after the row is
// already stored. SetDrinkFlags runs only when at least one flag is given.
void AddDrink(qint32 ID, const QString& Name, qint16 GlassType, const QString& Description,
              const QString& Favorite, const QString& Submitted, const QString& NonAlcoholic,
              const QString& CurrentStock, const QString& CurrentStockNonAlcoholic) {
    EditableRecordsetPtr t = OpenEditableRecordset(QStringLiteral("Drinks"));
    t->AddNew();
    t->setField("ID", ID);
    // The name is encoded as passed, without UCase, while FindDrinkID searches for the upper-case
    // encoding.
    if (given(Name)) t->setField("Name", EncodeText(Name));
    t->setField("GlassType", int(GlassType));
    if (given(Description)) t->setField("Description", EncodeText(Description));
    if (given(Favorite)) t->setField("Favorite", Favorite);
    if (given(Submitted)) t->setField("Submitted", Submitted);
    t->Update();
    t->Close();
    // The three view flags are the drink's place in the computed views' answers.
    if (given(NonAlcoholic) || given(CurrentStock) || given(CurrentStockNonAlcoholic))
        SetDrinkFlags(ID, given(CurrentStock) && CBool(CurrentStock),
                      given(CurrentStockNonAlcoholic) && CBool(CurrentStockNonAlcoholic),
                      given(NonAlcoholic) && CBool(NonAlcoholic));
}
