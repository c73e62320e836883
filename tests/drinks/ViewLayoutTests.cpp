// Files of earlier versions keep the computed views' answers in columns of
// Drinks and their validity in Settings; the program moves them to tables of
// their own when it opens such a file, and keeps earlier versions that open
// the file afterwards from trusting the columns or leaving a stale answer.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "DrinkViews.h"
#include "Drinks.h"
#include "KillShim.h"
#include "Lib.h"
#include "Lookups.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "TestFixture.h"


namespace {
const char* const kViews[] = {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"};

QStringList column(Database& db, const QString& sql) {
    QStringList values;
    for (RecordsetPtr rs = db.query(sql); !rs->eof(); rs->moveNext()) values << rs->field(0).toString();
    return values;
}

// Every answer, its validity and what Settings says, read without converting.
QString layoutState(Database& db) {
    const bool moved = !column(db, "SELECT 1 FROM sqlite_master WHERE name = 'CachedViews'").isEmpty();
    const bool narrow = column(db, "SELECT sql FROM sqlite_master WHERE name = 'DrinkInfo'").join("").contains("-32768");
    QStringList parts{moved ? "moved" : "older", narrow ? "narrow lines" : "wide lines"};
    parts << "settings " + column(db, "SELECT CurrentStockUpdate || NonAlcoholicUpdate || CurrentStockNonAlcoholicUpdate "
                                      "FROM Settings").join(',');
    if (moved) {
        parts << "valid " + column(db, "SELECT ViewCode FROM CachedViews ORDER BY 1").join("");
        for (int code = 2; code <= 4; ++code)
            parts << QString::number(code) + ": " +
                         column(db, QString("SELECT DrinkID FROM CachedDrinks WHERE ViewCode = %1 ORDER BY 1").arg(code))
                             .join(' ');
        parts << "triggers " + QString::number(column(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'").size());
    } else {
        for (const char* view : kViews)
            parts << QString(view) + ": " +
                         column(db, QString("SELECT ID FROM Drinks WHERE %1 = 1 ORDER BY 1").arg(view)).join(' ');
    }
    parts << "indexes " + column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN "
                                     "('DrinksCurrentStock', 'DrinksNonAlcoholic', 'DrinksCurrentStockNonAlcoholic')")
                              .join(' ');
    return parts.join(" | ");
}
QString layoutState() { return layoutState(*DrinkDatabase); }

std::shared_ptr<Database> anotherConnection() {
    return Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
}
}  // namespace

class ViewLayoutTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
        // Answers that differ per view, so that a mix-up shows.
        for (const char* view : kViews) ClearView(view);
        StoreInView("CurrentStock", {1, 2});
        StoreInView("NonAlcoholic", {3});
        StoreInView("CurrentStockNonAlcoholic", {2});
    }
};

// An older file opened: the valid views' answers are copied, an invalid
// view's are not, and Settings no longer says any view is valid. Files with
// 16-bit recipe lines are widened in the same step.
TEST_F(ViewLayoutTest, AnOlderFileGetsTheViewTablesWhenOpened) {
    const struct {
        const char* valid;  // views valid in the older file
        bool narrowLines;
        const char* after;
    } cases[] = {
        {"", false, "moved | wide lines | settings 000 | valid  | 2:  | 3:  | 4:  | triggers 8 | indexes "},
        {"234", false, "moved | wide lines | settings 000 | valid 234 | 2: 1 2 | 3: 3 | 4: 2 | triggers 8 | indexes "},
        {"3", true, "moved | wide lines | settings 000 | valid 3 | 2:  | 3: 3 | 4:  | triggers 8 | indexes "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valid);
        for (char code : QByteArray(c.valid)) MarkViewValid(kViews[code - '2']);
        ViewAnswersInDrinkColumns();
        if (c.narrowLines) NarrowRecipeLines();
        EXPECT_TRUE(layoutState().startsWith("older")) << layoutState().toStdString();
        OpenDrinkDatabase();
        EXPECT_EQ(layoutState(), c.after);
        EXPECT_EQ(ViewValidity(), QString("%1%2%3").arg(QString(c.valid).contains('2')).arg(QString(c.valid).contains('3'))
                                  .arg(QString(c.valid).contains('4')));
        EXPECT_EQ(column(*DrinkDatabase, "PRAGMA integrity_check"), QStringList{"ok"});
        TearDown();
        SetUp();
    }
}

// What an earlier version of the program writes to a moved file: it can no
// longer mark its columns valid, and each change it makes to what a view
// depends on makes that view invalid here too.
TEST_F(ViewLayoutTest, AnEarlierVersionsWritesLeaveNoStaleAnswer) {
    const struct {
        const char* what;
        const char* statements;
        const char* validAfter;
        const char* stockAnswerAfter;
    } cases[] = {
        {"marks its view valid", "UPDATE Settings SET CurrentStockUpdate = 1", "111", "1 2"},
        {"changes the stock",
         "UPDATE Settings SET CurrentStockUpdate = 0; UPDATE Settings SET CurrentStockNonAlcoholicUpdate = 0", "010", "1 2"},
        {"changes a non-alcohol flag",
         "UPDATE Settings SET NonAlcoholicUpdate = 0; UPDATE Settings SET CurrentStockNonAlcoholicUpdate = 0", "100", "1 2"},
        {"stores one drink's flags",
         "UPDATE Drinks SET CurrentStock = 1, CurrentStockNonAlcoholic = 0, NonAlcoholic = 0 WHERE ID = 7", "000", "1 2"},
        {"stores its non-alcoholic answer", "UPDATE Drinks SET NonAlcoholic = 1 WHERE ID = 5", "101", "1 2"},
        {"renames a drink", "UPDATE Drinks SET Name = 'X' WHERE ID = 1", "111", "1 2"},
        {"deletes a drink", "DELETE FROM Drinks WHERE ID = 1", "111", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* view : kViews) MarkViewValid(view);
        anotherConnection()->executeScript(c.statements);
        EXPECT_EQ(ViewValidity(), c.validAfter);
        EXPECT_EQ(ViewAnswer("CurrentStock").join(' '), c.stockAnswerAfter);
        EXPECT_EQ(column(*DrinkDatabase, "SELECT CurrentStockUpdate || NonAlcoholicUpdate || CurrentStockNonAlcoholicUpdate "
                                         "FROM Settings"),
                  QStringList{"000"});
        TearDown();
        SetUp();
    }
}

// The move killed at each change it makes on disk (a kill -9 or a power cut
// at that moment): the file is whole afterwards, and either the older file
// as it was or the whole new layout.
TEST_F(ViewLayoutTest, AMoveKilledAtAnyStepLeavesTheOlderFileOrTheWholeNewOne) {
    for (const char* view : kViews) MarkViewValid(view);
    ViewAnswersInDrinkColumns();
    NarrowRecipeLines();
    const QString before = layoutState();
    DrinkDatabase.reset();
    const QString path = DrinkDatabasePath();
    const QString after = "moved | wide lines | settings 000 | valid 234 | 2: 1 2 | 3: 3 | 4: 2 | triggers 8 | indexes ";

    int untouched = 0, moved = 0;
    KillShim::EachKill(
        path,
        [] {
            KillShim::armed() = true;
            ConnectDatabase();
            return DrinkDatabase->pendingUpgrade().isEmpty();
        },
        [&](bool killed) {
            // Read without moving anything; the open rolls back a killed run's journal.
            std::shared_ptr<Database> db = anotherConnection();
            EXPECT_EQ(column(*db, "PRAGMA integrity_check"), QStringList{"ok"});
            const QString state = layoutState(*db);
            EXPECT_TRUE(state == before || state == after) << state.toStdString();
            (state == before ? untouched : moved) += 1;
            if (!killed) {
                EXPECT_EQ(state, after);  // the run that got through
            }
        });
    EXPECT_GE(untouched, 5);
    EXPECT_EQ(moved, 1);
}

// An older file held by another program when opened: its answers are not
// trusted and the views are computed; the move is made before the first
// write once the file is free, and while it still cannot be made a drink's
// answers go to the older columns, where the move will find them.
TEST_F(ViewLayoutTest, AnOlderFileHeldWhenOpenedIsMovedBeforeItsFirstWrite) {
    for (const char* in : {"Vodka", "Orange Juice"}) SetIngredientFlags(in, true, QString(in) != "Vodka");
    for (const char* view : kViews) MarkViewValid(view);
    ViewAnswersInDrinkColumns();
    std::shared_ptr<Database> other = anotherConnection();
    other->executeScript("BEGIN IMMEDIATE");
    OpenDrinkDatabase();
    EXPECT_FALSE(DrinkDatabase->pendingUpgrade().isEmpty());
    EXPECT_FALSE(ViewAnswersInOwnTables());
    EXPECT_EQ(ViewValidity(), "000");
    const ComputedDrinkView view = ComputeDrinkView(2, [](const QVariant&, const QString&, const RuntimeError&) {});
    QStringList listed;
    for (const auto& l : view.listed) listed << DecodeText(l.name);
    EXPECT_EQ(listed, QStringList({"SCREWDRIVER", "ORANGE JUICE ON ICE"}));
    EXPECT_FALSE(CacheDrinkListChanges("CurrentStock", 0, view.mark, view.unmark, view.computedAt));
    other->executeScript("ROLLBACK");

    // Still not movable: the new drink's answers go to the columns.
    DrinkDatabase->deferUpgrade([](Database&) { throw RuntimeError(Err::Database, "no room for the copy"); }, "at start");
    QStringList created;
    const qint32 first = SaveNewDrink("OJ TWICE", "Highball Glass", "Pour.", {{"4 oz", "Orange Juice"}}, created);
    EXPECT_TRUE(layoutState().startsWith("older"));
    EXPECT_EQ(column(*DrinkDatabase, QString("SELECT CurrentStock || NonAlcoholic || CurrentStockNonAlcoholic FROM Drinks "
                                             "WHERE ID = %1").arg(first)),
              QStringList{"111"});

    // Movable again: the next write moves the answers first, the new drink's with them.
    DrinkDatabase->deferUpgrade(CreateListIndexes, "at start");
    const qint32 second = SaveNewDrink("VODKA NEAT", "Highball Glass", "Pour.", {{"2 oz", "Vodka"}}, created);
    EXPECT_TRUE(DrinkDatabase->pendingUpgrade().isEmpty());
    EXPECT_EQ(ViewValidity(), "111");
    EXPECT_TRUE(ViewAnswer("CurrentStock").contains(QString::number(first)));
    EXPECT_TRUE(ViewAnswer("CurrentStockNonAlcoholic").contains(QString::number(first)));
    EXPECT_TRUE(ViewAnswer("CurrentStock").contains(QString::number(second)));
    EXPECT_FALSE(ViewAnswer("NonAlcoholic").contains(QString::number(second)));
}
