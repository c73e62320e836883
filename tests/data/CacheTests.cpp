#include "DBLib.h"
#include "RuntimeError.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "TestFixture.h"
#include "TickCount.h"

namespace {
struct Flags {
    bool stock, nonAlcoholic, stockNonAlcoholic;
    bool operator==(const Flags&) const = default;
};
Flags flagsOf(const QString& drink) {
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT CurrentStock, NonAlcoholic, CurrentStockNonAlcoholic FROM Drinks WHERE Name = ?",
                                            {EncodeText(drink)});
    return {CBool(rs->field(0)), CBool(rs->field(1)), CBool(rs->field(2))};
}
QStringList cachedView(const QString& column) {
    QStringList names;
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Name FROM Drinks WHERE " + column + "=1");
    for (; !rs->eof(); rs->moveNext()) names << DecodeText(rs->field(0));
    names.sort();
    return names;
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
    ExecuteSQL("UPDATE Drinks SET NonAlcoholic = 1");  // stale values are cleared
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
    ExecuteSQL("UPDATE Drinks SET CurrentStock = 1 WHERE Name = ?", {EncodeText("KIR")});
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
    ExecuteSQL("DELETE FROM Ingredients");
    EXPECT_EQ(BuildIngredientSet(true, false)->count(), 0);  // empty table still gives a set
}

TEST_F(CacheTest, WritesMadeDuringTheYieldsSurviveAStoppedCacheWrite) {
    int yields = 0;
    SetDoEventsObserver([&] {
        if (++yields == 1) ExecuteSQL("UPDATE Ingredients SET ShoppingList = 1 WHERE Ingredient = 'Gin'");
    });
    ExecuteSQL("DROP TABLE Settings");  // the cache write itself fails
    EXPECT_THROW(CacheDrinkList("CurrentStock", {"KIR"}), RuntimeError);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ShoppingList FROM Ingredients WHERE Ingredient = 'Gin'");
    EXPECT_TRUE(CBool(rs->field(0)));
}
