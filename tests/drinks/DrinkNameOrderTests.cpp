#include "DBLib.h"
#include "DrinkNameOrder.h"
#include "Lib.h"
#include "Lookups.h"
#include "ProgramSettings.h"
#include "TestFixture.h"

#include <algorithm>

namespace {
class DrinkNameOrderTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
    static bool less(const QString& a, const QString& b) { return a < b; }
    // Every name read afresh, sorted, and kept at the version before the read.
    static QStringList keepAll(DrinkNameOrder& order) {
        const auto at = order.version();
        QStringList names;
        for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Name FROM Drinks"); !rs->eof(); rs->moveNext())
            names << DecodeText(rs->field(0));
        std::stable_sort(names.begin(), names.end(), less);
        order.keep(at, names);
        return names;
    }
};
}  // namespace

// A few changes through the program are patched into the kept names instead
// of reading every name again; another program's change is not.
TEST_F(DrinkNameOrderTest, TheProgramsOwnChangesArePatchedInAndAnotherProgramsAreNot) {
    DrinkNameOrder order(less);
    const QStringList first = keepAll(order);
    const QStringList* same = order.namesAt(order.version());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(*same, first);

    AddDrink(100, "AARDVARK", 5, "", "", "", "", "", "");
    ExecuteSQL("UPDATE Drinks SET Name = ? WHERE ID = 1", {EncodeText("ZEBRA")});
    qsizetype logRows = 0;
    const QStringList* patched = order.namesAt(order.version(), &logRows);
    ASSERT_NE(patched, nullptr);
    EXPECT_EQ(logRows, 2);
    const QStringList now = *patched;
    EXPECT_EQ(now, keepAll(order));

    std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
    other->execute("DELETE FROM Drinks WHERE ID = 100");
    EXPECT_EQ(order.namesAt(order.version()), nullptr);
}

// With no database open nothing can be told, so nothing is reused.
TEST_F(DrinkNameOrderTest, NothingIsReusedWithoutADatabase) {
    DrinkNameOrder order(less);
    keepAll(order);
    DrinkDatabase.reset();
    EXPECT_FALSE(order.version());
    EXPECT_EQ(order.namesAt(order.version()), nullptr);
}
