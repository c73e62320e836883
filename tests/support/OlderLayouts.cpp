/*
 * Rewrites the open drink database into the layouts that older files have, for tests and
 * benchmarks.
 */
#include "OlderLayouts.h"

#include "DBLib.h"

#include <QStringList>

void NarrowRecipeLines() {
    // Copying rowid keeps each recipe line in place, the CHECK bounds IngID to 16-bit signed
    // values, and the DrinkID index is made again on the renamed table.
    DrinkDatabase->executeScript(R"(
CREATE TABLE DrinkInfoNarrow (
  DrinkID INTEGER,
  IngID INTEGER CHECK (IngID BETWEEN -32768 AND 32767),
  Amount TEXT);
INSERT INTO DrinkInfoNarrow (rowid, DrinkID, IngID, Amount) SELECT rowid, DrinkID, IngID, Amount FROM DrinkInfo;
DROP TABLE DrinkInfo;
ALTER TABLE DrinkInfoNarrow RENAME TO DrinkInfo;
CREATE INDEX DrinkInfoDrinkID ON DrinkInfo(DrinkID);)");
}

void ViewAnswersInDrinkColumns() {
    // Trigger names are all collected before any is dropped, so the recordset is never read while
    // the schema changes.
    QStringList triggers;
    for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT name FROM sqlite_master WHERE type = 'trigger'"); !rs->eof();
         rs->moveNext())
        triggers << rs->field(0).toString();
    for (const QString& t : triggers) DrinkDatabase->executeScript("DROP TRIGGER " + t);
    // Each Drinks flag becomes 1 or 0 from membership, with view codes 2, 3 and 4 mapping to the
    // three columns. A Settings validity flag is 1 when its code appears in CachedViews.
    DrinkDatabase->executeScript(R"(
UPDATE Drinks SET
  CurrentStock = ID IN (SELECT DrinkID FROM CachedDrinks WHERE ViewCode = 2),
  NonAlcoholic = ID IN (SELECT DrinkID FROM CachedDrinks WHERE ViewCode = 3),
  CurrentStockNonAlcoholic = ID IN (SELECT DrinkID FROM CachedDrinks WHERE ViewCode = 4);
UPDATE Settings SET
  CurrentStockUpdate = 2 IN (SELECT ViewCode FROM CachedViews),
  NonAlcoholicUpdate = 3 IN (SELECT ViewCode FROM CachedViews),
  CurrentStockNonAlcoholicUpdate = 4 IN (SELECT ViewCode FROM CachedViews);
DROP TABLE CachedDrinks;
DROP TABLE CachedViews;
CREATE INDEX DrinksCurrentStock ON Drinks(CurrentStock) WHERE CurrentStock=1;
CREATE INDEX DrinksNonAlcoholic ON Drinks(NonAlcoholic) WHERE NonAlcoholic=1;
CREATE INDEX DrinksCurrentStockNonAlcoholic ON Drinks(CurrentStockNonAlcoholic) WHERE CurrentStockNonAlcoholic=1;)");
}
