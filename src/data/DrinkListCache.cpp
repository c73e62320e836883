#include "DrinkListCache.h"

#include "DBLib.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "TickCount.h"

std::shared_ptr<HashTable> IngredientSet;

namespace {
bool drinkTest(qint32 DrinkID) {
    if (!IngredientSet) throw RuntimeError(91, QStringLiteral("No ingredient set has been built."));
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT IngID FROM DrinkInfo WHERE DrinkID =?"), {DrinkID});
    bool result = false;
    while (!rs->eof()) {
        if (IngredientSet->Exists(CStr(rs->field(0))) == 0) {
            result = false;
            break;
        }
        result = true;
        rs->moveNext();
    }
    rs->close();
    return result;
}

void checkFlagColumn(const QString& f) {
    if (f != "CurrentStock" && f != "NonAlcoholic" && f != "CurrentStockNonAlcoholic")
        throw RuntimeError(Err::InvalidProcedureCall);
}

void setFlag(const QString& column, bool value, qint32 DrinkID) {
    ExecuteSQL("UPDATE Drinks SET " + column + (value ? "=1" : "=0") + " WHERE ID=?", {DrinkID});
}
}  // namespace

bool IsDrinkInStock(qint32 DrinkID) { return drinkTest(DrinkID); }
bool IsDrinkInStockNonAlcoholic(qint32 DrinkID) { return drinkTest(DrinkID); }
bool IsDrinkNonAlcoholic(qint32 DrinkID) { return drinkTest(DrinkID); }

std::shared_ptr<HashTable> BuildIngredientSet(bool StockOnly, bool StockAndNonAlcohol) {
    auto table = std::make_shared<HashTable>();
    {
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT MAX(ID) FROM Ingredients"));
        const QVariant max = rs->field(0);
        // An empty table has no largest ID: one bucket serves.
        table->SetSize(max.isNull() ? 1 : qMax<qint32>(1, CLng(max)));
    }
    QString sql;
    if (StockOnly)
        sql = QStringLiteral("SELECT ID FROM Ingredients WHERE CurrentStock=1");
    else if (StockAndNonAlcohol)
        sql = QStringLiteral("SELECT ID FROM Ingredients WHERE CurrentStock=1 AND NonAlcohol=1");
    else
        sql = QStringLiteral("SELECT ID FROM Ingredients WHERE NonAlcohol=1");
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) table->Add(CStr(rs->field(0)), QString());
    rs->close();
    return table;
}

// The yields come first and the writes after them, in one transaction
// without a yield: nothing another handler does meanwhile can end up inside
// it, and a stopped write leaves the previous column as it was.
void CacheDrinkList(const QString& FlagColumn, const QStringList& entries) {
    checkFlagColumn(FlagColumn);
    for (qsizetype i = 0; i < entries.size(); i += 10) DoEvents();
    Transaction tx(DrinkDatabase);
    // Only the rows that change: rewriting all of them cost most of the time.
    ExecuteSQL("UPDATE Drinks SET " + FlagColumn + "=0 WHERE " + FlagColumn + "<>0");
    const QString mark = "UPDATE Drinks SET " + FlagColumn + "=1 WHERE Name=?";
    for (const QString& entry : entries) ExecuteSQL(mark, {EncodeText(entry)});
    ExecuteSQL("UPDATE Settings SET " + FlagColumn + "Update=1");
    tx.commit();
}

bool IsDrinkListCached(const QString& FlagColumn) {
    checkFlagColumn(FlagColumn);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT " + FlagColumn + "Update FROM Settings");
    const bool valid = CBool(rs->field(0));
    rs->close();
    return valid;
}

void InvalidateStockCaches() {
    ExecuteSQL(QStringLiteral("UPDATE Settings SET CurrentStockUpdate = 0"));
    ExecuteSQL(QStringLiteral("UPDATE Settings SET CurrentStockNonAlcoholicUpdate = 0"));
}

void InvalidateNonAlcoholicCaches() {
    ExecuteSQL(QStringLiteral("UPDATE Settings SET NonAlcoholicUpdate = 0"));
    ExecuteSQL(QStringLiteral("UPDATE Settings SET CurrentStockNonAlcoholicUpdate = 0"));
}

void UpdateDrinkFlags(qint32 DrinkID) {
    IngredientSet = BuildIngredientSet(true, true);
    setFlag("CurrentStock", IsDrinkInStock(DrinkID), DrinkID);
    IngredientSet = BuildIngredientSet(false, true);
    setFlag("CurrentStockNonAlcoholic", IsDrinkInStockNonAlcoholic(DrinkID), DrinkID);
    IngredientSet = BuildIngredientSet(false, false);
    setFlag("NonAlcoholic", IsDrinkNonAlcoholic(DrinkID), DrinkID);
}
