#include "DBLib.h"
#include "RuntimeError.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "TestFixture.h"
#include "TickCount.h"

#include <QSet>
#include <limits>
#include <map>

namespace {
struct Flags {
    bool stock, nonAlcoholic, stockNonAlcoholic;
    bool operator==(const Flags&) const = default;
};
Flags flagsOf(const QString& drink) {
    const auto in = [&](int view) {
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT 1 FROM CachedDrinks WHERE ViewCode = ? AND DrinkID = ?",
                                                {view, FindDrinkID(drink)});
        return !rs->eof();
    };
    return {in(2), in(3), in(4)};
}
// The names a view's stored answer lists, sorted; a drink without a name as "(none)".
QStringList cachedView(const QString& view) {
    QStringList names;
    RecordsetPtr rs = OpenReadOnlyRecordset(
        "SELECT Drinks.Name FROM CachedDrinks JOIN Drinks ON Drinks.ID = CachedDrinks.DrinkID WHERE ViewCode = ?",
        {ViewCodeOf(view)});
    for (; !rs->eof(); rs->moveNext()) names << (rs->isNull(0) ? QStringLiteral("(none)") : DecodeText(rs->field(0)));
    names.sort();
    return names;
}
void storeAnswer(const QString& view, const QString& drinksWhere, const QVariantList& params = {}) {
    ExecuteSQL(QStringLiteral("INSERT OR IGNORE INTO CachedDrinks (ViewCode, DrinkID) SELECT %1, ID FROM Drinks WHERE %2")
                   .arg(ViewCodeOf(view))
                   .arg(drinksWhere),
               params);
}
}  // namespace

class CacheTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
};

TEST_F(CacheTest, DrinkFlagsFollowTheIngredients) {
    // Vodka in stock (alcoholic), orange juice in stock (non-alcoholic).
    SetIngredientFlags("Vodka", true, false);
    SetIngredientFlags("Orange Juice", true, true);
    AddDrink(50, "EMPTY", 5, "", "", "", "", "", "");  // no recipe lines
    AddDrink(51, "GHOST", 5, "", "", "", "", "", "");
    AddDrinkIngredient(51, 999, "1 oz");  // ingredient row missing
    AddDrink(52, "PLAIN VODKA", 5, "", "", "", "", "", "");
    AddDrinkIngredient(52, qint16(FindIngredientID("Vodka")), "2 oz");
    ExecuteSQL("UPDATE Ingredients SET CurrentStock = 1, NonAlcohol = 1");  // even all in stock:
    SetIngredientFlags("Vodka", true, false);
    for (const char* d : {"EMPTY", "GHOST", "PLAIN VODKA", "ORANGE JUICE ON ICE", "SCREWDRIVER"})
        UpdateDrinkFlags(FindDrinkID(d));
    EXPECT_EQ(flagsOf("EMPTY"), (Flags{false, false, false}));
    EXPECT_EQ(flagsOf("GHOST"), (Flags{false, false, false}));
    EXPECT_EQ(flagsOf("PLAIN VODKA"), (Flags{true, false, false}));
    EXPECT_EQ(flagsOf("ORANGE JUICE ON ICE"), (Flags{true, true, true}));
    EXPECT_EQ(flagsOf("SCREWDRIVER"), (Flags{true, false, false}));
}

TEST_F(CacheTest, CacheDrinkListRewritesTheColumnAndYieldsEveryTenEntries) {
    int yields = 0;
    SetDoEventsObserver([&] { ++yields; });
    ExecuteSQL("INSERT INTO Drinks (ID, Name) VALUES (90, NULL)");
    storeAnswer("NonAlcoholic", "1");  // stale answers are cleared
    QStringList entries{"KIR", "MANHATTAN"};
    for (int i = 0; i < 23; ++i) entries << QString("NOT A DRINK %1").arg(i);
    CacheDrinkList("NonAlcoholic", entries);
    EXPECT_EQ(yields, 3);  // after entries 0, 10 and 20
    EXPECT_EQ(cachedView("NonAlcoholic"), QStringList({"KIR", "MANHATTAN"}));
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));

    CacheDrinkList("CurrentStock", {});
    EXPECT_TRUE(cachedView("CurrentStock").isEmpty());
    EXPECT_TRUE(IsDrinkListCached("CurrentStock"));
}

TEST_F(CacheTest, InvalidationsTouchOnlyTheirFlags) {
    for (const char* f : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) {
        EXPECT_FALSE(IsDrinkListCached(f));
        CacheDrinkList(f, {});
    }
    InvalidateStockCaches();
    EXPECT_FALSE(IsDrinkListCached("CurrentStock"));
    EXPECT_FALSE(IsDrinkListCached("CurrentStockNonAlcoholic"));
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));
    CacheDrinkList("CurrentStock", {});
    InvalidateNonAlcoholicCaches();
    EXPECT_TRUE(IsDrinkListCached("CurrentStock"));
    EXPECT_FALSE(IsDrinkListCached("NonAlcoholic"));
}

TEST_F(CacheTest, AStoppedCacheWriteLeavesTheOldColumn) {
    storeAnswer("CurrentStock", "Name = ?", {EncodeText("KIR")});
    SetDoEventsObserver([] { throw std::runtime_error("stopped"); });
    EXPECT_THROW(CacheDrinkList("CurrentStock", {"MANHATTAN"}), std::runtime_error);
    SetDoEventsObserver(nullptr);
    EXPECT_EQ(cachedView("CurrentStock"), QStringList({"KIR"}));
    EXPECT_FALSE(IsDrinkListCached("CurrentStock"));
}

TEST_F(CacheTest, BuildIngredientSetChoosesTheSet) {
    SetIngredientFlags("Vodka", true, false);
    SetIngredientFlags("Orange Juice", true, true);
    const QString vodka = QString::number(FindIngredientID("Vodka"));
    const QString oj = QString::number(FindIngredientID("Orange Juice"));
    const QString tomato = QString::number(FindIngredientID("Tomato Juice"));
    auto stock = BuildIngredientSet(true, false);
    EXPECT_EQ(stock->count(), 2);
    auto stockNa = BuildIngredientSet(false, true);
    EXPECT_EQ(stockNa->Keys(), QStringList({oj}));
    auto na = BuildIngredientSet(false, false);
    EXPECT_EQ(na->Exists(tomato), -1);
    EXPECT_EQ(na->Exists(vodka), 0);
    // One huge ID among few ingredients: the set is sized by their number.
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient, CurrentStock) VALUES (500000000, 'Huge', 1)");
    auto withHuge = BuildIngredientSet(true, false);
    EXPECT_EQ(withHuge->count(), 3);
    EXPECT_EQ(withHuge->Exists("500000000"), -1);
    ExecuteSQL("DELETE FROM Ingredients");
    EXPECT_EQ(BuildIngredientSet(true, false)->count(), 0);  // empty table still gives a set
}

// The one-pass reading of the recipe lines gives, drink by drink, the same
// answers as the drink tests and the candidate joins.
TEST_F(CacheTest, RecipeLineCoverAgreesWithTheDrinkTests) {
    SetIngredientFlags("Vodka", true, false);
    SetIngredientFlags("Orange Juice", true, true);
    SetIngredientFlags("Tomato Juice", false, true);
    const qint16 vodka = qint16(FindIngredientID("Vodka"));
    const qint16 oj = qint16(FindIngredientID("Orange Juice"));
    AddDrink(50, "EMPTY", 5, "", "", "", "", "", "");  // no lines
    AddDrink(51, "GHOST", 5, "", "", "", "", "", "");
    AddDrinkIngredient(51, 999, "1 oz");  // ingredient row missing
    AddDrink(52, "NO INGREDIENT", 5, "", "", "", "", "", "");
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (52, NULL, '1 oz')");
    AddDrinkIngredient(52, oj, "2 oz");
    // Lines of one drink apart from each other, the later one failing.
    AddDrink(53, "APART", 5, "", "", "", "", "", "");
    AddDrinkIngredient(53, oj, "1 oz");
    AddDrinkIngredient(50000, vodka, "1 oz");  // a line of no drink
    AddDrinkIngredient(53, qint16(FindIngredientID("Gin")), "1 oz");
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient, CurrentStock, NonAlcohol) VALUES (500000000, 'Huge', 1, 1)");

    const QString join = "SELECT DISTINCT Drinks.ID FROM (Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID) "
                         "INNER JOIN Ingredients ON DrinkInfo.IngID = Ingredients.ID WHERE ";
    struct Case {
        bool stockOnly, stockAndNonAlcohol;
        bool (*test)(qint32, HashTable&);
        const char* candidates;
    } cases[] = {
        {true, false, IsDrinkInStock, "Ingredients.CurrentStock=1"},
        {false, false, IsDrinkNonAlcoholic, "Ingredients.NonAlcohol=1"},
        {false, true, IsDrinkInStockNonAlcoholic, "Ingredients.NonAlcohol=1 AND Ingredients.CurrentStock=1"},
    };
    // Drink IDs close together are summed in a table by ID, far apart by sorting.
    for (const char* ids : {"dense", "sparse"}) {
        SCOPED_TRACE(ids);
        if (QString(ids) == "sparse") {
            AddDrink(2000000000, "FAR AWAY", 5, "", "", "", "", "", "");
            AddDrinkIngredient(2000000000, oj, "1 oz");
            AddDrinkIngredient(2000000000, vodka, "1 oz");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.candidates);
            const auto set = BuildIngredientSet(c.stockOnly, c.stockAndNonAlcohol);
            const RecipeLineCovers covers =
                CoverRecipeLines(ReadIngredientIds(c.stockOnly, c.stockAndNonAlcohol), ReadIngredientIds(true, false));
            QSet<qint32> candidates;
            for (RecordsetPtr rs = OpenReadOnlyRecordset(join + c.candidates); !rs->eof(); rs->moveNext())
                candidates.insert(CLng(rs->field(0)));
            for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID FROM Drinks"); !rs->eof(); rs->moveNext()) {
                const qint32 id = CLng(rs->field(0));
                SCOPED_TRACE(id);
                const std::optional<LineCover> cover = covers.find(id);
                EXPECT_EQ(cover && cover->all, c.test(id, *set));
                EXPECT_EQ(cover && cover->any, candidates.contains(id));
            }
        }
    }
    // Lines in stock are counted per drink, whatever the tested set.
    const RecipeLineCovers covers = CoverRecipeLines(ReadIngredientIds(false, false), ReadIngredientIds(true, false));
    EXPECT_EQ(covers.find(52)->counted, 1);
    EXPECT_EQ(covers.find(53)->counted, 1);
    EXPECT_EQ(covers.find(50000)->counted, 1);
    EXPECT_FALSE(covers.find(50));
}

// Lines read a batch of whole numbers at a time give the answers of reading
// every value as the program reads one (CLng): odd values first, right after
// a long run of whole numbers, and in between; drinks inside the drinks' ID
// range and outside it; more counted lines than a drink's byte holds.
TEST_F(CacheTest, RecipeLineCoverReadsOddValuesAsEachValueIsRead) {
    ExecuteSQL("DELETE FROM DrinkInfo");
    ExecuteSQL("INSERT INTO Drinks (ID, Name) SELECT 100 + value, 'D' || value FROM "
               "(WITH RECURSIVE n(value) AS (SELECT 0 UNION ALL SELECT value + 1 FROM n WHERE value < 299) SELECT value FROM n)");
    const auto line = [](const QString& drink, const QString& ing) {
        ExecuteSQL(QStringLiteral("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (%1, %2, '')").arg(drink, ing));
    };
    // In the index's order: a null ingredient first, then ingredient 1.
    line("170", "NULL");
    for (int drink = 100; drink < 356; ++drink) line(QString::number(drink), "1");
    line("'abc'", "1");      // text that is no number: a line of no drink
    line("x'3132'", "1");    // a blob, read as its text "12": drink 12
    line("NULL", "2");       // a line of no drink
    line("150", "2");
    line("150.5", "2");      // a drink ID with a fraction: rounded to even, drink 150
    line("151.5", "2");      // drink 152
    line("1099511627776", "2");  // beyond 32 bits: no drink
    line("190", "2.5");      // an ingredient ID with a fraction: ingredient 2
    line("191", "3.5");      // ingredient 4
    for (int i = 0; i < 70; ++i) line("200", "3");  // more counted lines than a byte holds
    line("5000", "3");        // no such drink, beyond the drinks' IDs
    line("2000000000", "1");  // far away
    line("-7", "3");

    IngredientIds set, counted;
    for (const qint64 id : {1, 3}) set.insert(id);
    for (const qint64 id : {2, 3, 4}) counted.insert(id);
    // Every value read through CLng, as the program reads a value.
    std::map<qint32, LineCover> expected;
    for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT DrinkID, IngID FROM DrinkInfo"); !rs->eof(); rs->moveNext()) {
        qint32 drink;
        try {
            if (rs->field(0).isNull()) continue;
            drink = CLng(rs->field(0));
        } catch (const RuntimeError&) {
            continue;
        }
        std::optional<qint64> ing;
        try {
            if (!rs->field(1).isNull()) ing = CLng(rs->field(1));
        } catch (const RuntimeError&) {
        }
        LineCover& c = expected.try_emplace(drink, LineCover{drink, false, true, 0}).first->second;
        c.any = c.any || (ing && set.contains(*ing));
        c.all = c.all && ing && set.contains(*ing);
        c.counted += ing && counted.contains(*ing);
    }
    ASSERT_EQ(expected.size(), 256u + 4u);  // 100-355, 12, 5000, 2000000000, -7
    EXPECT_EQ(expected.at(200).counted, 70);
    EXPECT_EQ(expected.at(150).counted, 2);

    const RecipeLineCovers covers = CoverRecipeLines(set, counted);
    for (const auto& [id, want] : expected) {
        SCOPED_TRACE(id);
        const std::optional<LineCover> got = covers.find(id);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->drinkId, want.drinkId);
        EXPECT_EQ(got->any, want.any);
        EXPECT_EQ(got->all, want.all);
        EXPECT_EQ(got->counted, want.counted);
    }
    for (const qint32 id : {0, 99, 356, 399, 4999, 5001, 1999999999, std::numeric_limits<qint32>::max()})
        EXPECT_FALSE(covers.find(id)) << id;
}

// Dense IDs are looked up in a table, sparse ones by halves: both answer alike.
TEST(IdPositionsTest, FindsEachIdsPositionDenseOrSparse) {
    const struct {
        const char* what;
        std::vector<qint32> ids;
    } cases[] = {
        {"none", {}},
        {"dense", {-3, -1, 0, 1, 2, 5, 8, 9}},
        {"spread", {10, 5000, 70000, 900000}},
        {"sparse", {-2147483647 - 1, -5, 7, 100000, 2147483647}},
    };
    const qint32 probes[] = {-2147483647 - 1, -4, -3, -1, 0, 3, 5, 9, 10, 5000, 70000, 100000, 900000, 900001, 2147483647};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const IdPositions positions(c.ids);
        for (qint32 probe : probes) {
            const auto at = std::find(c.ids.begin(), c.ids.end(), probe);
            EXPECT_EQ(positions.find(probe), at == c.ids.end() ? -1 : at - c.ids.begin()) << probe;
            EXPECT_EQ(positions.contains(probe), at != c.ids.end()) << probe;
        }
    }
}

// The Settings row speaks only to earlier versions of the program: without
// it the views are stored, valid and made invalid as before.
TEST_F(CacheTest, AMissingSettingsRowLeavesTheViewsWorking) {
    ExecuteSQL("DELETE FROM Settings");
    EXPECT_FALSE(IsDrinkListCached("CurrentStock"));
    CacheDrinkList("NonAlcoholic", {"KIR"});
    EXPECT_TRUE(IsDrinkListCached("NonAlcoholic"));
    EXPECT_EQ(cachedView("NonAlcoholic"), QStringList({"KIR"}));
    InvalidateNonAlcoholicCaches();
    EXPECT_FALSE(IsDrinkListCached("NonAlcoholic"));
}

TEST_F(CacheTest, WritesMadeDuringTheYieldsSurviveAStoppedCacheWrite) {
    int yields = 0;
    SetDoEventsObserver([&] {
        if (++yields == 1) ExecuteSQL("UPDATE Ingredients SET ShoppingList = 1 WHERE Ingredient = 'Gin'");
    });
    ExecuteSQL("DROP TABLE CachedDrinks");  // the cache write itself fails
    EXPECT_THROW(CacheDrinkList("CurrentStock", {"KIR"}), RuntimeError);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ShoppingList FROM Ingredients WHERE Ingredient = 'Gin'");
    EXPECT_TRUE(CBool(rs->field(0)));
}
