#include "Schema.h"

#include "DBLib.h"

#include <QHash>

namespace {
const QHash<QString, QHash<QString, ColumnType>>& types() {
    static const QHash<QString, QHash<QString, ColumnType>> t = {
        {"drinks", {{"id", ColumnType::Int32}, {"name", ColumnType::Text}, {"description", ColumnType::Text},
                    {"glasstype", ColumnType::Int16}, {"favorite", ColumnType::Boolean},
                    {"submitted", ColumnType::Boolean}, {"currentstock", ColumnType::Boolean},
                    {"nonalcoholic", ColumnType::Boolean}, {"currentstocknonalcoholic", ColumnType::Boolean}}},
        {"drinkinfo", {{"drinkid", ColumnType::Int32}, {"ingid", ColumnType::Int32}, {"amount", ColumnType::Text}}},
        {"ingredients", {{"id", ColumnType::Int32}, {"ingredient", ColumnType::Text}, {"substitute", ColumnType::Int16},
                         {"nonalcohol", ColumnType::Boolean}, {"currentstock", ColumnType::Boolean},
                         {"shoppinglist", ColumnType::Boolean}}},
        {"glasstypes", {{"glassid", ColumnType::Int16}, {"glasstype", ColumnType::Text}}},
        {"tips", {{"title", ColumnType::Text}, {"description", ColumnType::Text}}},
        {"settings", {{"currentstockupdate", ColumnType::Boolean}, {"nonalcoholicupdate", ColumnType::Boolean},
                      {"currentstocknonalcoholicupdate", ColumnType::Boolean}}},
    };
    return t;
}
}  // namespace

namespace {
bool lettersOnly(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}
}  // namespace

bool IsKnownTable(const QString& table) { return lettersOnly(table) && types().contains(table.toLower()); }

bool IsKnownColumn(const QString& table, const QString& column) {
    return IsKnownTable(table) && lettersOnly(column) && types().value(table.toLower()).contains(column.toLower());
}

ColumnType columnType(const QString& table, const QString& column) {
    return types().value(table.toLower()).value(column.toLower(), ColumnType::Unknown);
}

// Names that the program compares by a name typed or chosen are NOCASE (the
// connection makes NOCASE fold accented letters too). Columns refuse values
// that do not fit them, as the program reads them (16 bits, True/False). The indexes serve the statements the program
// runs per drink and per recipe line.
void CreateDrinkSchema(Database& db) {
    db.executeScript(QStringLiteral(R"(
CREATE TABLE Drinks (
  ID INTEGER PRIMARY KEY,
  Name TEXT,
  Description TEXT,
  GlassType INTEGER CHECK (GlassType BETWEEN -32768 AND 32767),
  Favorite INTEGER NOT NULL DEFAULT 0 CHECK (Favorite IN (0, 1)),
  Submitted INTEGER NOT NULL DEFAULT 0 CHECK (Submitted IN (0, 1)),
  CurrentStock INTEGER NOT NULL DEFAULT 0 CHECK (CurrentStock IN (0, 1)),
  NonAlcoholic INTEGER NOT NULL DEFAULT 0 CHECK (NonAlcoholic IN (0, 1)),
  CurrentStockNonAlcoholic INTEGER NOT NULL DEFAULT 0 CHECK (CurrentStockNonAlcoholic IN (0, 1)));
CREATE INDEX DrinksName ON Drinks(Name);
CREATE TABLE DrinkInfo (
  DrinkID INTEGER,
  IngID INTEGER CHECK (IngID BETWEEN -2147483648 AND 2147483647),
  Amount TEXT);
CREATE INDEX DrinkInfoDrinkID ON DrinkInfo(DrinkID);
CREATE INDEX DrinkInfoIngredientDrink ON DrinkInfo(IngID, DrinkID);
CREATE TABLE Ingredients (
  ID INTEGER PRIMARY KEY,
  Ingredient TEXT COLLATE NOCASE,
  Substitute INTEGER CHECK (Substitute BETWEEN -32768 AND 32767),
  NonAlcohol INTEGER NOT NULL DEFAULT 0 CHECK (NonAlcohol IN (0, 1)),
  CurrentStock INTEGER NOT NULL DEFAULT 0 CHECK (CurrentStock IN (0, 1)),
  ShoppingList INTEGER NOT NULL DEFAULT 0 CHECK (ShoppingList IN (0, 1)));
CREATE INDEX IngredientsIngredient ON Ingredients(Ingredient);
CREATE INDEX IngredientsSubstitute ON Ingredients(Substitute);
CREATE TABLE GlassTypes (
  GlassID INTEGER PRIMARY KEY CHECK (GlassID BETWEEN -32768 AND 32767),
  GlassType TEXT COLLATE NOCASE);
CREATE TABLE Tips (
  Title TEXT COLLATE NOCASE,
  Description TEXT);
CREATE TABLE Settings (
  CurrentStockUpdate INTEGER NOT NULL DEFAULT 0 CHECK (CurrentStockUpdate IN (0, 1)),
  NonAlcoholicUpdate INTEGER NOT NULL DEFAULT 0 CHECK (NonAlcoholicUpdate IN (0, 1)),
  CurrentStockNonAlcoholicUpdate INTEGER NOT NULL DEFAULT 0 CHECK (CurrentStockNonAlcoholicUpdate IN (0, 1)));
INSERT INTO Settings DEFAULT VALUES;
)"));
    CreateListIndexes(db);
}

namespace {
// Files made when recipe lines held 16-bit ingredient IDs take any whole
// number: the table is copied under the wider check, every line keeping its
// row number (the order of a drink's lines). Only the table as the program
// made it, with its three columns, is copied.
void widenRecipeIngredientIds(Database& db) {
    RecordsetPtr rs = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'DrinkInfo'"));
    const bool narrow = !rs->eof() && rs->field(0).toString().contains(QLatin1String("IngID BETWEEN -32768 AND 32767"));
    rs->close();
    if (!narrow) return;
    int columns = 0;
    for (RecordsetPtr c = db.query(QStringLiteral("PRAGMA table_info(DrinkInfo)")); !c->eof(); c->moveNext()) ++columns;
    if (columns != 3) return;
    db.executeScript(QStringLiteral(R"(
CREATE TABLE DrinkInfoWide (
  DrinkID INTEGER,
  IngID INTEGER CHECK (IngID BETWEEN -2147483648 AND 2147483647),
  Amount TEXT);
INSERT INTO DrinkInfoWide (rowid, DrinkID, IngID, Amount) SELECT rowid, DrinkID, IngID, Amount FROM DrinkInfo;
DROP TABLE DrinkInfo;
ALTER TABLE DrinkInfoWide RENAME TO DrinkInfo;
CREATE INDEX DrinkInfoDrinkID ON DrinkInfo(DrinkID);
)"));
}
}  // namespace

// The computed views' answers live in two narrow tables: the drinks each
// view lists (a few hundred to a page, so a stock change that turns
// thousands of answers writes few pages) and the views whose answer is
// valid. Files made before them keep the answers in columns of the wide
// Drinks rows; those are copied over once, for the views that were valid.
//
// An earlier version of the program opening the file still reads and writes
// those columns and the validity columns of Settings. So that it neither
// trusts columns nobody updates any more nor leaves this program a stale
// answer: Settings never says valid again (its own computation is used),
// its invalidations and its writes to a drink's columns make the same views
// invalid here, and a deleted drink leaves every list.
namespace {
void moveViewFlags(Database& db) {
    RecordsetPtr rs = db.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'CachedViews'"));
    const bool moved = !rs->eof();
    rs->close();
    if (moved) return;
    db.executeScript(QStringLiteral(R"(
CREATE TABLE CachedViews (ViewCode INTEGER PRIMARY KEY);
CREATE TABLE CachedDrinks (
  ViewCode INTEGER NOT NULL,
  DrinkID INTEGER NOT NULL,
  PRIMARY KEY (ViewCode, DrinkID)) WITHOUT ROWID;
INSERT INTO CachedViews (ViewCode)
  SELECT 2 FROM Settings WHERE CurrentStockUpdate = 1
  UNION SELECT 3 FROM Settings WHERE NonAlcoholicUpdate = 1
  UNION SELECT 4 FROM Settings WHERE CurrentStockNonAlcoholicUpdate = 1;
INSERT INTO CachedDrinks (ViewCode, DrinkID)
  SELECT 2, ID FROM Drinks WHERE CurrentStock = 1 AND 2 IN (SELECT ViewCode FROM CachedViews)
  UNION SELECT 3, ID FROM Drinks WHERE NonAlcoholic = 1 AND 3 IN (SELECT ViewCode FROM CachedViews)
  UNION SELECT 4, ID FROM Drinks WHERE CurrentStockNonAlcoholic = 1 AND 4 IN (SELECT ViewCode FROM CachedViews);
UPDATE Settings SET CurrentStockUpdate = 0, NonAlcoholicUpdate = 0, CurrentStockNonAlcoholicUpdate = 0;
DROP INDEX IF EXISTS DrinksCurrentStock;
DROP INDEX IF EXISTS DrinksNonAlcoholic;
DROP INDEX IF EXISTS DrinksCurrentStockNonAlcoholic;
CREATE TRIGGER SettingsNeverValid BEFORE UPDATE ON Settings
  WHEN NEW.CurrentStockUpdate <> 0 OR NEW.NonAlcoholicUpdate <> 0 OR NEW.CurrentStockNonAlcoholicUpdate <> 0
  BEGIN SELECT RAISE(IGNORE); END;
CREATE TRIGGER SettingsStockStale AFTER UPDATE OF CurrentStockUpdate ON Settings
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 2; END;
CREATE TRIGGER SettingsNonAlcoholicStale AFTER UPDATE OF NonAlcoholicUpdate ON Settings
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 3; END;
CREATE TRIGGER SettingsStockNonAlcoholicStale AFTER UPDATE OF CurrentStockNonAlcoholicUpdate ON Settings
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 4; END;
CREATE TRIGGER DrinksStockWritten AFTER UPDATE OF CurrentStock ON Drinks
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 2; END;
CREATE TRIGGER DrinksNonAlcoholicWritten AFTER UPDATE OF NonAlcoholic ON Drinks
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 3; END;
CREATE TRIGGER DrinksStockNonAlcoholicWritten AFTER UPDATE OF CurrentStockNonAlcoholic ON Drinks
  BEGIN DELETE FROM CachedViews WHERE ViewCode = 4; END;
CREATE TRIGGER DrinksDeletedLeaveViews AFTER DELETE ON Drinks
  BEGIN DELETE FROM CachedDrinks WHERE ViewCode IN (2, 3, 4) AND DrinkID = OLD.ID; END;
)"));
}
}  // namespace

// A computed view reads every recipe line's drink and ingredient from the
// first index alone (it replaces one on the ingredient alone). The
// favourites have a small index holding only their rows, in ID order, so
// that their view reads nothing else. Files made before them get them, and
// the computed views' tables, when opened; all of it in the caller's one
// transaction.
void CreateListIndexes(Database& db) {
    widenRecipeIngredientIds(db);
    db.executeScript(QStringLiteral(R"(
CREATE INDEX IF NOT EXISTS DrinkInfoIngredientDrink ON DrinkInfo(IngID, DrinkID);
DROP INDEX IF EXISTS DrinkInfoIngID;
CREATE INDEX IF NOT EXISTS DrinksFavorite ON Drinks(Favorite) WHERE Favorite=1;
)"));
    moveViewFlags(db);
}
