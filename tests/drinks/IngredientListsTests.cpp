/*
 * Tests the code that reads the ingredient table and stores its stock and shopping lists. The
 * helpers read or set one flag column directly in the database, and `names` gathers whatever a
 * reader function passes to its callback. Each test starts with stock Gin and Vodka, shopping
 * Bitters and Lemon Juice, and the three view caches valid. It then checks which cache digits each
 * write clears in `ViewValidity`. Tests that loop over cases call TearDown and SetUp between
 * cases, so each case starts from that same state.
 */
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Ingredients.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"
#include "StockLists.h"
#include "TestFixture.h"

#include <functional>

namespace {
QStringList values(const QString& sql) {
    QStringList out;
    for (RecordsetPtr rs = OpenReadOnlyRecordset(sql); !rs->eof(); rs->moveNext()) out << rs->field(0).toString();
    return out;
}
// The query orders by name, so expected lists can be written sorted.
QStringList onList(const QString& column) {
    return values(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE %1 = 1 ORDER BY Ingredient").arg(column));
}
// Clears the column on every row first, so only the given names end up flagged.
void setList(const QString& column, const QStringList& names) {
    ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 0").arg(column));
    for (const QString& name : names)
        ExecuteSQL(QStringLiteral("UPDATE Ingredients SET %1 = 1 WHERE Ingredient = ?").arg(column), {name});
}
QStringList names(const std::function<void(const std::function<void(const QString&)>&)>& read) {
    QStringList out;
    read([&](const QString& name) { out << name; });
    return out;
}
}  // namespace

class IngredientListsTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
        setList("CurrentStock", {"Gin", "Vodka"});
        setList("ShoppingList", {"Bitters", "Lemon Juice"});
        // The caches are marked in this order, so `ViewValidity` starts as "111".
        for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) MarkViewValid(view);
    }
};

TEST_F(IngredientListsTest, TheEditorsReadEveryIngredientInNameOrder) {
    // A lower-case name and a NULL name test the order. NULL sorts first, and "apple syrup" before
    // "Gin" shows a case-insensitive order, since in a plain byte order 'G' would come before 'a'.
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient, NonAlcohol) VALUES (70000, 'apple syrup', 1), (900, NULL, 0)");
    const int count = int(CountRecords("Ingredients", ""));

    QStringList rows;
    ReadIngredients([&](const IngredientRow& row) {
        if (row.name.toString() == "apple syrup" || row.name.toString() == "Gin")
            rows << QStringLiteral("%1 %2 %3").arg(row.id.toString(), row.name.toString(), row.nonAlcohol.toString());
        if (row.name.isNull()) rows << "unnamed " + row.id.toString();
    });
    EXPECT_EQ(rows, QStringList({"unnamed 900", "70000 apple syrup 1", QString("%1 Gin 0").arg(FindIngredientID("Gin"))}));

    // The recipe editors' combos read the names alone, in the same order.
    QStringList named;
    // A NULL name is still handed on, and "<null>" makes it comparable with the database's own
    // ORDER BY below.
    ReadIngredientNames([&](const QVariant& name) { named << (name.isNull() ? "<null>" : name.toString()); });
    EXPECT_EQ(named, values("SELECT IFNULL(Ingredient, '<null>') FROM Ingredients ORDER BY Ingredient"));
    EXPECT_EQ(named.size(), count);

    // A file without the flag's column still lists every ingredient, the flag empty.
    DrinkDatabase->executeScript(R"(
CREATE TABLE NoFlag (ID INTEGER PRIMARY KEY, Ingredient TEXT COLLATE NOCASE);
INSERT INTO NoFlag SELECT ID, Ingredient FROM Ingredients;
DROP TABLE Ingredients;
ALTER TABLE NoFlag RENAME TO Ingredients;)");
    // The rebuilt table has no NonAlcohol column, yet every row is still read with that field null
    // and its ID set.
    int read = 0;
    ReadIngredients([&](const IngredientRow& row) {
        ++read;
        EXPECT_TRUE(row.nonAlcohol.isNull());
        EXPECT_FALSE(row.id.isNull());
    });
    EXPECT_EQ(read, count);
}

TEST_F(IngredientListsTest, UseAndTheNonAlcoholicFlag) {
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (70000, 'Quince Syrup')");
    EXPECT_TRUE(IngredientInUse(FindIngredientID("Gin")));
    EXPECT_FALSE(IngredientInUse(70000));
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, 70000, '1 oz')", {DrinkIdOf("KIR")});
    EXPECT_TRUE(IngredientInUse(70000));

    // Changing the flag leaves only the first cache digit set. Compare "010" after a stock change
    // below.
    SetIngredientNonAlcoholic(70000, true);
    EXPECT_EQ(values("SELECT NonAlcohol FROM Ingredients WHERE ID = 70000"), QStringList{"1"});
    EXPECT_EQ(ViewValidity(), "100");
    SetIngredientNonAlcoholic(70000, false);
    EXPECT_EQ(values("SELECT NonAlcohol FROM Ingredients WHERE ID = 70000"), QStringList{"0"});
}

TEST_F(IngredientListsTest, EachListLoadsAndStoresExactlyItsOwnColumn) {
    EXPECT_EQ(names([](auto name) { ReadIngredientList(IngredientList::CurrentStock, true, name); }),
              QStringList({"Gin", "Vodka"}));
    EXPECT_EQ(names([](auto name) { ReadIngredientList(IngredientList::ShoppingList, true, name); }),
              QStringList({"Bitters", "Lemon Juice"}));
    // Passing false lists the ingredients whose flag is 0, the complement of the list.
    const QStringList offStock = names([](auto name) { ReadIngredientList(IngredientList::CurrentStock, false, name); });
    EXPECT_EQ(offStock, values("SELECT Ingredient FROM Ingredients WHERE CurrentStock = 0 ORDER BY Ingredient"));
    EXPECT_FALSE(offStock.contains("Gin"));
    EXPECT_EQ(names(ReadEveryIngredientName).size(), int(CountRecords("Ingredients", "")));

    // Storing the shopping list replaces it whole: Bitters and Lemon Juice go.
    StoreShoppingList({"Celery"});
    EXPECT_EQ(onList("ShoppingList"), QStringList({"Celery"}));
    EXPECT_EQ(ViewValidity(), "111") << "the shopping list never touches the caches";
    // The second argument decides whether the caches are cleared. With false they stay "111" even
    // though the stock really changed from Gin, Vodka to Bitters, Gin; with true the stock caches
    // clear and "010" remains.
    StoreCurrentStock({"Bitters", "Gin"}, false);
    EXPECT_EQ(onList("CurrentStock"), QStringList({"Bitters", "Gin"}));
    EXPECT_EQ(ViewValidity(), "111");
    StoreCurrentStock({}, true);
    EXPECT_EQ(onList("CurrentStock"), QStringList());
    EXPECT_EQ(ViewValidity(), "010");
    EXPECT_EQ(onList("ShoppingList"), QStringList({"Celery"}));
}

TEST_F(IngredientListsTest, MovingIntoStockEmptiesTheShoppingList) {
    struct Case {
        const char* name;
        std::function<void()> move;
        QStringList stock;
        QString caches;
    };
    // `changed` is passed in and out: it comes back true when anything moved, and an incoming true
    // clears the caches even when nothing moves.
    bool changed = false;
    QStringList moved;
    const Case cases[] = {
        {"the stored list", [&] { moved = MoveShoppingListIntoStock(changed); }, {"Bitters", "Gin", "Lemon Juice", "Vodka"}, "010"},
        {"the stored list, empty",
         [&] {
             setList("ShoppingList", {});
             moved = MoveShoppingListIntoStock(changed);
         },
         {"Gin", "Vodka"}, "111"},
        {"the stored list, empty, after a change",
         [&] {
             setList("ShoppingList", {});
             changed = true;
             moved = MoveShoppingListIntoStock(changed);
         },
         {"Gin", "Vodka"}, "010"},
        {"the shown list", [] { MoveIntoStockAndEmptyShoppingList({"Lemon Juice"}); }, {"Gin", "Lemon Juice", "Vodka"}, "010"},
        {"the shown list, empty", [] { MoveIntoStockAndEmptyShoppingList({}); }, {"Gin", "Vodka"}, "111"},
    };
    // Every case must leave the shopping list empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed = false;
        moved.clear();
        c.move();
        EXPECT_EQ(onList("CurrentStock"), c.stock);
        EXPECT_EQ(onList("ShoppingList"), QStringList());
        EXPECT_EQ(ViewValidity(), c.caches);
        // Restores the fixture's stock, shopping list and valid caches before the next case.
        TearDown();
        SetUp();
    }
    // The return value is the list of names moved, here the fixture's shopping list, and `changed`
    // is set.
    moved = MoveShoppingListIntoStock(changed);
    EXPECT_EQ(moved, QStringList({"Bitters", "Lemon Juice"}));
    EXPECT_TRUE(changed);
    changed = false;
    setList("ShoppingList", {});
    // With nothing on the list, the result is empty and `changed` stays false.
    EXPECT_TRUE(MoveShoppingListIntoStock(changed).isEmpty());
    EXPECT_FALSE(changed);
}

// A write refused part way (here by triggers standing for a full disk or
// another program) leaves the lists, the flags and the caches as they were.
TEST_F(IngredientListsTest, EveryWriteIsWholeOrNotAtAll) {
    // Any update to Settings is aborted, and so is raising a flag on the ingredient named
    // "Refused". Each write below must throw and change nothing.
    DrinkDatabase->executeScript(R"(
CREATE TRIGGER RefuseCaches BEFORE UPDATE ON Settings BEGIN SELECT RAISE(ABORT, 'refused'); END;
CREATE TRIGGER RefuseMark BEFORE UPDATE ON Ingredients
  WHEN NEW.Ingredient = 'Refused' AND (NEW.CurrentStock > OLD.CurrentStock OR NEW.ShoppingList > OLD.ShoppingList)
  BEGIN SELECT RAISE(ABORT, 'refused'); END;
INSERT INTO Ingredients (ID, Ingredient) VALUES (900, 'Refused');)");
    // Covers every column a write could touch, plus the cache digits, so a partial write would
    // show as a difference.
    const auto state = [] {
        return QStringLiteral("stock %1; shopping %2; non-alcoholic %3; caches %4")
            .arg(onList("CurrentStock").join(','), onList("ShoppingList").join(','),
                 onList("NonAlcohol").join(','), ViewValidity());
    };
    const QString before = state();
    bool changed = false;
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"non-alcoholic flag", [] { SetIngredientNonAlcoholic(FindIngredientID("Gin"), true); }},
        {"stock", [] { StoreCurrentStock({"Bitters"}, true); }},
        {"shopping list", [] { StoreShoppingList({"Celery", "Refused"}); }},
        {"stored list into stock", [&] { MoveShoppingListIntoStock(changed); }},
        {"shown list into stock", [] { MoveIntoStockAndEmptyShoppingList({"Celery"}); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_THROW(write(), RuntimeError);
        EXPECT_EQ(state(), before);
    }
}
