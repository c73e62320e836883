#include "DBLib.h"
#include "DrinkSearch.h"
#include "Lib.h"
#include "Lookups.h"
#include "RuntimeError.h"
#include "TestFixture.h"

#include <algorithm>

namespace {
class DrinkSearchTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
    // The names a directions search hands on, sorted, and how many rows it read.
    static QStringList byDirections(const QString& upperPart, int* rows = nullptr) {
        QStringList found;
        int read = 0;
        SearchDirections(upperPart, [&](const QStringView* name) {
            ++read;
            if (name) found << name->toString();
        });
        if (rows) *rows = read;
        std::sort(found.begin(), found.end());
        return found;
    }
    static QStringList byIngredient(const QString& ingredient) {
        QStringList found;
        SearchIngredient(FindIngredientID(ingredient), [&](const QString& name) { found << name; });
        std::sort(found.begin(), found.end());
        return found;
    }
};
}  // namespace

// The directions are decoded and upper-cased before the test; the text is
// taken as given (the window upper-cases it). Every drink is read, found or not.
TEST_F(DrinkSearchTest, DirectionsAreSearchedUpperCasedAndEveryRowIsHandedOn) {
    AddDrink(100, "PLAIN WATER", 5, "", "", "", "", "", "");  // no directions
    struct Case {
        QString part;
        QStringList expected;
    } cases[] = {
        {"", {"BOURBON SOUR", "GIN AND TONIC", "KIR", "MANHATTAN", "ORANGE JUICE ON ICE", "SCREWDRIVER", "VIRGIN MARY"}},
        {"WITH ICE", {"BOURBON SOUR", "MANHATTAN", "VIRGIN MARY"}},
        {QString::fromUtf8("CRÈME"), {"KIR"}},
        {"with ice", {}},  // the caller upper-cases
        {"NOWHERE", {}},
    };
    for (const Case& c : cases) {
        int rows = 0;
        EXPECT_EQ(byDirections(c.part, &rows), c.expected) << c.part.toStdString();
        EXPECT_EQ(rows, int(CountRecords("Drinks", ""))) << c.part.toStdString();
    }
}

TEST_F(DrinkSearchTest, DirectionsTooLongToDecodeFailAsDecodingDoes) {
    ExecuteSQL("UPDATE Drinks SET Description = ? WHERE Name = ?", {QString(32768, QLatin1Char('A')), EncodeText("KIR")});
    try {
        byDirections("A");
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), int(Err::Overflow));
    }
}

// A drink with two lines of the ingredient is counted twice but found once.
TEST_F(DrinkSearchTest, IngredientFindsEachDrinkOnceAndCountsItsLines) {
    EXPECT_EQ(byIngredient("Orange Juice"), QStringList({"ORANGE JUICE ON ICE", "SCREWDRIVER"}));
    const qint32 bitters = FindIngredientID("Bitters");
    const double before = CountDrinkLinesWithIngredient(bitters);
    AddDrinkIngredient(DrinkIdOf("MANHATTAN"), qint16(bitters), "1 dash");
    EXPECT_EQ(CountDrinkLinesWithIngredient(bitters), before + 1);
    EXPECT_EQ(byIngredient("Bitters"), QStringList({"MANHATTAN"}));
    EXPECT_TRUE(byIngredient("Gin").contains("GIN AND TONIC"));
}

TEST_F(DrinkSearchTest, IngredientNamesAreReadAsStored) {
    const QStringList names = ReadIngredientNames();
    EXPECT_EQ(names.size(), int(CountRecords("Ingredients", "")));
    EXPECT_TRUE(names.contains(QString::fromUtf8("Crème De Cassis")));  // plain text, not decoded
    EXPECT_TRUE(names.contains("Gin"));
}
