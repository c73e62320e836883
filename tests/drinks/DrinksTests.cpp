#include "../platform/FullDisk.h"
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

#include <functional>

namespace {
QStringList column(const QString& sql, const QVariantList& params = {}) {
    QStringList values;
    for (RecordsetPtr rs = OpenReadOnlyRecordset(sql, params); !rs->eof(); rs->moveNext()) values << rs->field(0).toString();
    return values;
}
}  // namespace

class DrinksTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
};

TEST_F(DrinksTest, ADrinkIsReadByNameOrIDAsStored) {
    const std::optional<DrinkRow> kir = ReadDrink("KIR");
    ASSERT_TRUE(kir);
    EXPECT_EQ(DecodeText(kir->name), "KIR");
    EXPECT_EQ(DecodeText(kir->description), QString::fromUtf8("Pour the cr\u00e8me de cassis, top with wine."));
    EXPECT_EQ(CInt(kir->glassType), 23);
    EXPECT_FALSE(CBool(kir->favorite));
    const std::optional<DrinkRow> byId = ReadDrinkById(CLng(kir->id));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->name, kir->name);
    EXPECT_FALSE(ReadDrink("NO SUCH DRINK"));
    EXPECT_FALSE(ReadDrinkById(-1));
}

TEST_F(DrinksTest, RecipeLinesComeInStoredOrderWithTheirIngredients) {
    const qint32 id = DrinkIdOf("VIRGIN MARY");
    // A line whose ingredient row is gone, and one with no ingredient at all,
    // still come back, in their place.
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, 99999, ?)", {id, EncodeText("1 sprig")});
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, NULL, ?)", {id, EncodeText("ice")});

    const QList<RecipeLine> lines = ReadRecipeLines(id);
    QStringList shown;
    for (const RecipeLine& l : lines)
        shown << DecodeText(l.amount) + "|" + (l.hasIngredient ? l.ingredient.toString() : "-") + "|" +
                     (l.hasIngredient ? QString::number(CBool(l.nonAlcohol)) : "-");
    EXPECT_EQ(shown, QStringList({"4 oz|Tomato Juice|1", "1 dash|Hot Sauce|1", "|Celery|1", "1 sprig|-|-", "ice|-|-"}));
    EXPECT_EQ(lines.at(3).ingredientId.toLongLong(), 99999);
    EXPECT_TRUE(lines.at(4).ingredientId.isNull());
    EXPECT_NO_THROW(lines.at(0).requireIngredient());
    try {
        lines.at(3).requireIngredient();
        FAIL() << "a missing ingredient row went unnoticed";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::NoCurrentRecord);
    }
    EXPECT_TRUE(ReadRecipeLines(-1).isEmpty());
}

TEST_F(DrinksTest, DeleteTakesEveryRowOfTheNameAndOnlyTheirLines) {
    const qint32 kept = DrinkIdOf("GIN AND TONIC");
    const QStringList keptLines = column("SELECT Amount FROM DrinkInfo WHERE DrinkID = ?", {kept});
    // A second row under the same name is deleted with the first.
    ExecuteSQL("INSERT INTO Drinks (ID, Name) VALUES (5000, ?)", {EncodeText("SCREWDRIVER")});
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (5000, 1, 'x')");
    const qint32 gone = DrinkIdOf("SCREWDRIVER");

    DeleteDrink("SCREWDRIVER");
    EXPECT_EQ(DrinkIdOf("SCREWDRIVER"), -1);
    EXPECT_TRUE(column("SELECT Amount FROM DrinkInfo WHERE DrinkID IN (?, 5000)", {gone}).isEmpty());
    EXPECT_EQ(column("SELECT Amount FROM DrinkInfo WHERE DrinkID = ?", {kept}), keptLines);
    EXPECT_NO_THROW(DeleteDrink("NO SUCH DRINK"));
}

TEST_F(DrinksTest, FavouriteAndShoppingListCommands) {
    SetFavorite("KIR", true);
    EXPECT_EQ(column("SELECT Name FROM Drinks WHERE Favorite = 1").size(), 1);
    EXPECT_EQ(column("SELECT Favorite FROM Drinks WHERE ID = ?", {DrinkIdOf("KIR")}), QStringList({"1"}));
    SetFavorite("KIR", false);
    EXPECT_TRUE(column("SELECT Name FROM Drinks WHERE Favorite = 1").isEmpty());

    // Only what the drink needs and the bar lacks goes on the list.
    SetIngredientFlags("Gin", true, false);
    AddMissingToShoppingList("GIN AND TONIC");
    EXPECT_EQ(column("SELECT Ingredient FROM Ingredients WHERE ShoppingList = 1"), QStringList({"Tonic Water"}));
}

TEST_F(DrinksTest, ComputedViewsListTheDrinksWhoseEveryLineIsInTheirSet) {
    for (const QString in : {"Vodka", "Orange Juice", "Tomato Juice", "Hot Sauce"})
        SetIngredientFlags(in, true, in != "Vodka");
    // A drink the stored answer holds but the view no longer lists is taken out.
    for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) {
        ClearView(view);
        StoreInView(view, {DrinkIdOf("KIR")});
    }
    // A row whose ID cannot be read is named and left out.
    ExecuteSQL("INSERT INTO Drinks (ID, Name) VALUES (1099511627776, ?)", {EncodeText("TOO FAR")});
    ExecuteSQL("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (1099511627776, ?, '1')",
               {FindIngredientID("Orange Juice")});

    const struct {
        int view;
        QStringList listed;
        qint64 candidates;
    } cases[] = {
        {2, {"SCREWDRIVER", "ORANGE JUICE ON ICE"}, 3},
        {3, {"VIRGIN MARY", "ORANGE JUICE ON ICE"}, 5},
        {4, {"ORANGE JUICE ON ICE"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        QStringList unreadable;
        const ComputedDrinkView view = ComputeDrinkView(
            c.view, [&](const QVariant& id, const QString& what, const RuntimeError&) { unreadable << id.toString() + " " + what; });
        QStringList listed;
        QList<qint32> ids;
        for (const auto& l : view.listed) {
            listed << DecodeText(l.name);
            ids << l.id;
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(view.candidates, c.candidates);
        EXPECT_EQ(view.mark, ids);  // nothing was marked before
        EXPECT_EQ(view.unmark, QList<qint32>({DrinkIdOf("KIR")}));
        EXPECT_EQ(unreadable, QStringList({"1099511627776 its ID cannot be read"}));
    }
    EXPECT_EQ(ComputedViewFlag(4), "CurrentStockNonAlcoholic");
    EXPECT_EQ(CountStockIngredients(false), 4);
    EXPECT_EQ(CountStockIngredients(true), 3);
}

TEST_F(DrinksTest, SaveAndUpdateStoreTheRowsWholeAndRefuseATakenName) {
    auto stored = [](qint32 id) {
        QStringList out;
        for (const RecipeLine& l : ReadRecipeLines(id)) out << DecodeText(l.amount) + " " + l.ingredient.toString();
        return out;
    };
    const qint32 next = NextDrinkID();
    QStringList created;
    // Blank rows are skipped, a typed name is trimmed, a new ingredient is made once.
    const qint32 id = SaveNewDrink("NEW ONE", "Cocktail Glass", "Shake.",
                                   {{"1 oz", "Gin"}, {"", "  "}, {"2 oz", " Quince Syrup "}}, created);
    EXPECT_EQ(id, next);
    EXPECT_EQ(created, QStringList({"Quince Syrup"}));
    EXPECT_EQ(stored(id), QStringList({"1 oz Gin", "2 oz Quince Syrup"}));

    // A taken name leaves nothing behind, the new ingredient included.
    created.clear();
    EXPECT_THROW(SaveNewDrink("KIR", "Cocktail Glass", "", {{"1", "Rowan Jelly"}}, created), DrinkNameTaken);
    EXPECT_EQ(FindIngredientID("Rowan Jelly"), -1);
    EXPECT_EQ(NextDrinkID(), next + 1);
    EXPECT_THROW(UpdateDrink(id, "NEW ONE", "KIR", "Cocktail Glass", "", {}, {}, created), DrinkNameTaken);
    EXPECT_EQ(stored(id), QStringList({"1 oz Gin", "2 oz Quince Syrup"}));

    // The kept lines follow the rows, as they were; the drink had the largest ID, so keeps it.
    UpdateDrink(id, "NEW ONE", "RENAMED", "Cocktail Glass", "Stir.", {{"3 oz", "Gin"}},
                {{QVariant(FindIngredientID("Vodka")), QVariant(EncodeText("a dash"))}}, created);
    EXPECT_EQ(DrinkIdOf("NEW ONE"), -1);
    EXPECT_EQ(DrinkIdOf("RENAMED"), id);
    EXPECT_EQ(stored(id), QStringList({"3 oz Gin", "a dash Vodka"}));
}

TEST_F(DrinksTest, StoredViewsReadEveryRowOrTheRowsTheirColumnMarks) {
    ExecuteSQL("UPDATE Drinks SET Favorite = 0");
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE ID = ?", {DrinkIdOf("KIR")});
    ClearView("NonAlcoholic");
    StoreInView("NonAlcoholic", {DrinkIdOf("BOURBON SOUR")});
    auto names = [](const QString& flag) {
        QStringList out;
        ReadDrinkViewRows(flag, [&](const QVariant& name, const QVariant& id) {
            EXPECT_EQ(FindDrinkID(DecodeText(name)), id.toInt());
            out << DecodeText(name);
        });
        out.sort();
        return out;
    };
    EXPECT_EQ(names("").size(), column("SELECT Name FROM Drinks").size());
    EXPECT_EQ(names("Favorite"), QStringList{"KIR"});
    EXPECT_EQ(names(ComputedViewFlag(3)), QStringList{"BOURBON SOUR"});
    // Only a view's own column is taken.
    for (const QString bad : {"Submitted", "Favorite=1 OR 1", "Name"})
        EXPECT_THROW(ReadDrinkViewRows(bad, [](const QVariant&, const QVariant&) {}), std::invalid_argument) << bad.toStdString();
}

namespace {
// What Reset Database changes, in one line.
QString resetState() {
    return QStringLiteral("favourites %1, stock %2, shopping %3, caches %4")
        .arg(column("SELECT ID FROM Drinks WHERE Favorite = 1").size())
        .arg(column("SELECT ID FROM Ingredients WHERE CurrentStock = 1").size())
        .arg(column("SELECT ID FROM Ingredients WHERE ShoppingList = 1").size())
        .arg(ViewValidity());
}
void fillWhatResetClears() {
    SetFavorite("KIR", true);
    SetFavorite("MANHATTAN", true);
    SetIngredientFlags("Gin", true, false);
    SetIngredientFlags("Vodka", true, false);
    ExecuteSQL("UPDATE Ingredients SET ShoppingList = 1 WHERE Ingredient = 'Tonic Water'");
    for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"}) MarkViewValid(view);
}
}  // namespace

TEST_F(DrinksTest, ResetDatabaseClearsFavouritesStockShoppingAndEveryCache) {
    fillWhatResetClears();
    EXPECT_EQ(resetState(), "favourites 2, stock 2, shopping 1, caches 111");
    ResetDatabase();
    EXPECT_EQ(resetState(), "favourites 0, stock 0, shopping 0, caches 000");
}

// The reset killed at each change it makes on disk (a kill -9 or a power
// cut at that moment): the file is whole afterwards, and reset all or not
// at all.
TEST_F(DrinksTest, ResetDatabaseKilledAtAnyStepLeavesItAllOrNothing) {
    fillWhatResetClears();
    const QString before = resetState();
    const QString after = QStringLiteral("favourites 0, stock 0, shopping 0, caches 000");
    DrinkDatabase.reset();
    const QString path = DrinkDatabasePath();

    int untouched = 0, reset = 0;
    KillShim::EachKill(
        path,
        [] {
            ConnectDatabase();
            KillShim::armed() = true;
            ResetDatabase();
            return true;
        },
        [&](bool killed) {
            ConnectDatabase();  // rolls back what a killed run left in its journal
            EXPECT_EQ(column("PRAGMA integrity_check"), QStringList{"ok"});
            const QString state = resetState();
            EXPECT_TRUE(state == before || state == after) << state.toStdString();
            (state == before ? untouched : reset) += 1;
            DrinkDatabase.reset();
            if (!killed) {
                EXPECT_EQ(state, after);  // the run that got through
            }
        });
    // Every kill before the commit left the file as it was; the commit is
    // the journal's deletion, the last step.
    EXPECT_GE(untouched, 5);
    EXPECT_EQ(reset, 1);
}

// Another program may use the ingredient after the caller looked: the
// check inside the delete refuses it then.
TEST_F(DrinksTest, DeleteUnusedIngredientChecksAgainAsItDeletes) {
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (500, 'Unused Syrup')");
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (501, 'Taken Syrup')");
    std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
    other->execute("INSERT INTO DrinkInfo (DrinkID, IngID, Amount) VALUES (?, 501, '1 oz')", {DrinkIdOf("KIR")});

    EXPECT_FALSE(DeleteUnusedIngredient(501));
    EXPECT_EQ(FindIngredientID("Taken Syrup"), 501);
    EXPECT_TRUE(DeleteUnusedIngredient(500));
    EXPECT_EQ(FindIngredientID("Unused Syrup"), -1);
    EXPECT_FALSE(DeleteUnusedIngredient(FindIngredientID("Gin")));
    // The refusal left no transaction open: the next change is stored.
    SetFavorite("KIR", true);
    EXPECT_EQ(column("SELECT Favorite FROM Drinks WHERE ID = ?", {DrinkIdOf("KIR")}), QStringList({"1"}));
}

// A view's cache is marked valid only for the data it was computed from: a
// change between the computation and the mark, by this connection or another,
// or a connection opened again, leaves the cache invalid and the answer as it
// was; with nothing changed the answer ends holding exactly the listed drinks.
TEST_F(DrinksTest, ACacheIsNotMarkedValidWhenItsDataChangedSinceTheComputation) {
    const auto byAnother = [](const QString& sql) {
        Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword())->executeScript(sql);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        bool marked;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a read", [] { column("SELECT Name FROM Drinks"); }, true},
        {"the stock emptied", [] { ExecuteSQL("UPDATE Ingredients SET CurrentStock = 0"); }, false},
        {"every recipe line deleted", [] { ExecuteSQL("DELETE FROM DrinkInfo"); }, false},
        {"a flag set on a drink", [] { ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE ID = 1"); }, false},
        {"the stock changed by another program", [&] { byAnother("UPDATE Ingredients SET CurrentStock = 0"); }, false},
        {"the database opened again", [] { ConnectDatabase(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        for (const QString in : {"Vodka", "Orange Juice"}) SetIngredientFlags(in, true, in != "Vodka");
        ClearView("CurrentStock");
        InvalidateStockCaches();
        const ComputedDrinkView view = ComputeDrinkView(2, [](const QVariant&, const QString&, const RuntimeError&) {});
        ASSERT_FALSE(view.mark.isEmpty());
        c.apply();
        const QStringList before = ViewAnswer("CurrentStock");
        EXPECT_EQ(CacheDrinkListChanges("CurrentStock", 0, view.mark, view.unmark, view.computedAt), c.marked);
        EXPECT_EQ(IsDrinkListCached("CurrentStock"), c.marked);
        QStringList marked;
        for (qint32 id : view.mark) marked << QString::number(id);
        EXPECT_EQ(ViewAnswer("CurrentStock"), c.marked ? marked : before);
        TearDown();
        SetUp();
    }
}

// The widening of an older file that cannot be made at start (the file held
// by another program, a full disk) is made before the first write after it;
// while it still cannot be made, a write says why.
TEST_F(DrinksTest, AWideningThatFailsAtStartIsMadeBeforeTheFirstWrite) {
    for (const char* cause : {"busy", "full"}) {
        SCOPED_TRACE(cause);
        NarrowRecipeLines();
        ExecuteSQL("INSERT OR IGNORE INTO Ingredients (ID, Ingredient) VALUES (40000, 'Big Number Bitters')");
        const QString name = QStringLiteral("BIG ONE ") + cause;
        std::shared_ptr<Database> other = Database::open(DrinkDatabasePath(), ProgramSettings::databasePassword());
        if (cause == std::string("busy")) {
            other->executeScript("BEGIN IMMEDIATE");
            OpenDrinkDatabase();
            EXPECT_TRUE(DrinkDatabase->pendingUpgrade().contains("locked")) << DrinkDatabase->pendingUpgrade().toStdString();
            QStringList created;
            try {
                SaveNewDrink(name, "Cocktail Glass", "Stir.", {{"1 dash", "Big Number Bitters"}}, created);
                ADD_FAILURE() << "saved while the file was held";
            } catch (const RuntimeError& e) {
                EXPECT_TRUE(e.description().contains("locked")) << e.description().toStdString();
            }
            other->executeScript("ROLLBACK");
        } else {
            FullDisk full;
            OpenDrinkDatabase();
            EXPECT_FALSE(DrinkDatabase->pendingUpgrade().isEmpty());
        }
        EXPECT_EQ(FindDrinkID(name), -1);
        QStringList created;
        const qint32 id = SaveNewDrink(name, "Cocktail Glass", "Stir.", {{"1 dash", "Big Number Bitters"}}, created);
        EXPECT_TRUE(DrinkDatabase->pendingUpgrade().isEmpty());
        EXPECT_EQ(column("SELECT IngID FROM DrinkInfo WHERE DrinkID = ?", {id}), QStringList({"40000"}));
        EXPECT_EQ(column("PRAGMA integrity_check"), QStringList({"ok"}));
        TearDown();
        SetUp();
    }
    // A widening that still cannot be made while the file takes other
    // writes: the line it refuses names why, and nothing of the drink is kept.
    NarrowRecipeLines();
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (40000, 'Big Number Bitters')");
    DrinkDatabase->deferUpgrade([](Database&) { throw RuntimeError(Err::Database, "no room for the copy"); }, "at start");
    QStringList created;
    try {
        SaveNewDrink("BIG TWO", "Cocktail Glass", "Stir.", {{"1 dash", "Big Number Bitters"}}, created);
        ADD_FAILURE() << "a wide ingredient ID was stored in a narrow line";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("no room for the copy")) << e.description().toStdString();
    }
    EXPECT_EQ(FindDrinkID("BIG TWO"), -1);
    EXPECT_EQ(DrinkDatabase->pendingUpgrade(), "no room for the copy");
}
