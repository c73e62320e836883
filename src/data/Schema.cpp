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

// A computed view reads every recipe line's drink and ingredient from the
// first index alone (it replaces one on the ingredient alone). The others
// are one small index per cached view, holding only the drinks its column
// marks, in ID order: a computed view finds what the column marked without
// reading the whole table, and a view's cache write, which goes in ID order,
// adds at their end. The favourites have one alike, so that their view
// reads only their rows. Files made before them get them when opened.
void CreateListIndexes(Database& db) {
    widenRecipeIngredientIds(db);
    db.executeScript(QStringLiteral(R"(
CREATE INDEX IF NOT EXISTS DrinkInfoIngredientDrink ON DrinkInfo(IngID, DrinkID);
DROP INDEX IF EXISTS DrinkInfoIngID;
CREATE INDEX IF NOT EXISTS DrinksCurrentStock ON Drinks(CurrentStock) WHERE CurrentStock=1;
CREATE INDEX IF NOT EXISTS DrinksNonAlcoholic ON Drinks(NonAlcoholic) WHERE NonAlcoholic=1;
CREATE INDEX IF NOT EXISTS DrinksCurrentStockNonAlcoholic ON Drinks(CurrentStockNonAlcoholic) WHERE CurrentStockNonAlcoholic=1;
CREATE INDEX IF NOT EXISTS DrinksFavorite ON Drinks(Favorite) WHERE Favorite=1;
)"));
}
