/*
 * Tests for the drink database layer: opening the encrypted file, reading recordsets by position,
 * by name and by fast integer scans, bound parameters, name lookups, inserts that keep column
 * defaults, filtered counts, and how failures are reported. Each test uses the PourwiseTest
 * fixture through the DatabaseTest alias. Most tests start with openDatabase(). The file tests
 * instead build, write or open the file themselves and then call ConnectDatabase or
 * Database::open. The global DrinkDatabase connection and DrinkDatabaseOpenFailure() carry state
 * from one call to the next, so tests reset the connection before reconnecting.
 */
#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "TestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

using DatabaseTest = PourwiseTest;

TEST_F(DatabaseTest, RecipeLinesComeBackInInsertionOrder) {
    openDatabase();
    const qint32 id = FindDrinkID("virgin mary");
    ASSERT_GT(id, 0);
    // There is no ORDER BY, so the expected list depends on rows coming back in the order they
    // were inserted; anything that reorders DrinkInfo rows fails here.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT * FROM DrinkInfo WHERE DrinkID = " + QString::number(id));
    QStringList amounts;
    for (; !rs->eof(); rs->moveNext()) amounts << DecodeText(rs->field("amount"));
    // The third line reads as "" through DecodeText, while the query below shows the column itself
    // holds Null.
    EXPECT_EQ(amounts, QStringList({"4 oz", "1 dash", ""}));
    // A line without amount is stored as Null.
    rs = OpenReadOnlyRecordset("SELECT Amount FROM DrinkInfo WHERE DrinkID = ? AND Amount IS NULL", {id});
    EXPECT_FALSE(rs->eof());
}

TEST_F(DatabaseTest, FieldsByIndexOrNameWithoutCaseAndNullKept) {
    openDatabase();
    // Binding "gin" finds the row whose stored name is "Gin", so this comparison ignores case.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT * FROM Ingredients WHERE Ingredient = ?", {"gin"});
    ASSERT_FALSE(rs->eof());
    // Field names match without regard to case, and "Id" names the first column.
    EXPECT_EQ(rs->field("INGREDIENT").toString(), "Gin");
    EXPECT_EQ(rs->field("Id"), rs->field(0));
    EXPECT_TRUE(rs->field("substitute").isNull());
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // Once eof() is true, reading a field throws rather than returning the last row.
    EXPECT_THROW(rs->field(0), RuntimeError);
}

// The reads for long scans answer as field() does.
TEST_F(DatabaseTest, ScansReadIntegersAndNullsAsTheyAreStored) {
    openDatabase();
    // X has no declared type, so each value keeps the type it was inserted with: integer, null,
    // text, real and a 64-bit integer.
    ExecuteSQL("CREATE TEMP TABLE T (N INTEGER, X)");
    ExecuteSQL("INSERT INTO T VALUES (1, 7), (2, NULL), (3, 'abc'), (4, 2.5), (5, 1099511627776)");
    const struct {
        bool null;
        std::optional<qint64> integer;
    } expected[] = {{false, 7}, {true, std::nullopt}, {false, std::nullopt}, {false, std::nullopt}, {false, 1099511627776}};
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT X FROM T ORDER BY N");
    for (const auto& e : expected) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->isNull(0), e.null);
        EXPECT_EQ(rs->integer(0), e.integer);
        EXPECT_EQ(rs->isNull(0), rs->field(0).isNull());
        // The result has one column, so index 1 is out of range and throws.
        EXPECT_THROW(rs->integer(1), RuntimeError);
        rs->moveNext();
    }
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->isNull(0), RuntimeError);

    // A row's integers in one call: what is not one is left for a read by value.
    ExecuteSQL("INSERT INTO T VALUES (6, x'3132')");
    rs = OpenReadOnlyRecordset("SELECT N, X FROM T ORDER BY N");
    for (const auto& e : expected) {
        qint64 values[2];
        // The return value is a mask with one bit per requested column that held an integer. For
        // the row (1, 7) both bits are set, giving 3. For (3, 'abc') only N qualifies, giving 1,
        // and the test expects 0 in that slot.
        EXPECT_EQ(rs->integers(values, 2), e.integer ? 3u : 1u);
        EXPECT_EQ(values[1], e.integer.value_or(0));
        rs->moveNext();
    }
    qint64 values[1];
    // Only N is requested for the blob row, so its mask is 1 whatever X holds.
    EXPECT_EQ(rs->integers(values, 1), 1u);  // the blob's row
    rs->moveNext();
    EXPECT_THROW(rs->integers(values, 1), RuntimeError);

    // The engine's scan hands each row to the program: whole numbers as
    // such, anything else as field() reads it.
    QStringList seen;
    // The count() aggregate calls row_pair once per row. Rows where both values are whole numbers
    // go to the first callback; all others go to the second as QVariants.
    ScanPairs(
        "SELECT count(row_pair(N, X)) FROM T",
        [&](qint64 n, qint64 x) { seen << QStringLiteral("%1 whole %2").arg(n).arg(x); },
        [&](const QVariant& n, const QVariant& x) {
            seen << QStringLiteral("%1 %2 %3").arg(n.toString(), x.typeName() ? x.typeName() : "null", x.toString());
        });
    // The order of the callbacks is not part of the contract, so the list is sorted before
    // comparing.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"1 whole 7", "2 null ", "3 QString abc", "4 double 2.5", "5 whole 1099511627776",
                                 "6 QByteArray 12"}));
    // What a callback throws ends the scan and comes back; the connection goes on.
    int calls = 0;
    const auto stop = [&](qint64, qint64) {
        // Throwing on the second row must stop the scan. If any later row reached this callback,
        // calls would end above 2.
        if (++calls == 2) throw RuntimeError(Err::Database, "stopped by the caller");
    };
    EXPECT_THROW(ScanPairs("SELECT count(row_pair(N, X)) FROM T", stop, [](const QVariant&, const QVariant&) {}),
                 RuntimeError);
    EXPECT_EQ(calls, 2);
    // Anywhere else the function fails, and a scan cannot run inside another.
    EXPECT_THROW(OpenReadOnlyRecordset("SELECT row_pair(1, 2)"), RuntimeError);
    EXPECT_THROW(ScanPairs(
                     "SELECT count(row_pair(N, X)) FROM T",
                     [](qint64, qint64) {
                         // A scan started from inside another scan's callback throws, and that
                         // exception ends the outer scan.
                         ScanPairs("SELECT count(row_pair(N, X)) FROM T", [](qint64, qint64) {},
                                   [](const QVariant&, const QVariant&) {});
                     },
                     [](const QVariant&, const QVariant&) {}),
                 RuntimeError);
    // After the failed scans the connection still answers, and T still holds rows 1 to 6.
    EXPECT_EQ(OpenReadOnlyRecordset("SELECT count(*) FROM T")->field(0).toInt(), 6);
}

TEST_F(DatabaseTest, NamesWithQuotesAreBoundParameters) {
    openDatabase();
    // Quotes, a semicolon and a second statement in the name only work if it is bound as a
    // parameter. The lowercase lookup below also shows that FindDrinkID ignores case.
    const QString name = "BARTENDER'S \"SPECIAL\"; DROP TABLE DRINKS";
    AddDrink(100, name, 5, "x", "", "", "", "", "");
    EXPECT_EQ(FindDrinkID(name.toLower()), 100);
    const qint32 ing = AddIngredient("o'brien's \"best\"", "", "");
    EXPECT_EQ(FindIngredientID("O'Brien's \"best\""), ing);
}

TEST_F(DatabaseTest, LookupsAndMissingRows) {
    openDatabase();
    EXPECT_EQ(GetGlassTypeName(10), "Highball Glass");
    EXPECT_EQ(GetGlassID("highball glass"), 10);
    // Missing names give -1. LookupIngredientID and GetGlassTypeName throw instead, as the checks
    // below show.
    EXPECT_EQ(FindDrinkID("margarita"), -1);
    EXPECT_EQ(FindIngredientID("Unobtainium"), -1);
    const qint32 gin = LookupIngredientID("GIN");
    EXPECT_EQ(GetIngredientName(QString::number(gin)), "Gin");
    try {
        GetGlassTypeName(99);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::NoCurrentRecord);
    }
    EXPECT_THROW(LookupIngredientID("Unobtainium"), RuntimeError);
}

TEST_F(DatabaseTest, InsertsKeepDefaultsForFieldsNotGiven) {
    openDatabase();
    RecordsetPtr max = OpenReadOnlyRecordset("SELECT MAX(ID) FROM Ingredients");
    // AddIngredient takes the next ID after the current maximum; on an empty table it starts at 1,
    // as a later test checks.
    const qint32 before = CLng(max->field(0));
    max->close();

    const qint32 id = AddIngredient("blue curacao", "", "");
    EXPECT_EQ(id, before + 1);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT * FROM Ingredients WHERE ID = ?", {id});
    EXPECT_EQ(rs->field("Ingredient").toString(), "Blue Curacao");
    EXPECT_TRUE(rs->field("Substitute").isNull());
    EXPECT_FALSE(CBool(rs->field("NonAlcohol")));
    rs->close();

    // A name of only spaces is stored as Null. The text "3" becomes the number 3, and "True"
    // becomes a true NonAlcohol.
    const qint32 blank = AddIngredient("   ", "3", "True");
    rs = OpenReadOnlyRecordset("SELECT * FROM Ingredients WHERE ID = ?", {blank});
    EXPECT_TRUE(rs->field("Ingredient").isNull());
    EXPECT_EQ(CInt(rs->field("Substitute")), 3);
    EXPECT_TRUE(CBool(rs->field("NonAlcohol")));
    rs->close();

    // The one "True" argument here is what the Submitted check expects. Favorite and Description
    // keep their defaults.
    AddDrink(500, "NEW ONE", 5, "", "", "True", "", "", "");
    // An amount of only spaces is stored as Null, like the blank name above.
    AddDrinkIngredient(500, qint16(id), "   ");
    rs = OpenReadOnlyRecordset("SELECT * FROM Drinks WHERE ID = 500");
    EXPECT_FALSE(CBool(rs->field("Favorite")));
    EXPECT_TRUE(CBool(rs->field("Submitted")));
    EXPECT_TRUE(rs->field("Description").isNull());
    rs->close();
    rs = OpenReadOnlyRecordset("SELECT Amount FROM DrinkInfo WHERE DrinkID = 500");
    EXPECT_TRUE(rs->field(0).isNull());
}

TEST_F(DatabaseTest, ValuesThatDoNotFitTheirColumnAddNoRow) {
    openDatabase();
    EXPECT_THROW(AddIngredient("Thing", "abc", ""), RuntimeError);       // not a number
    // 40000 is above 32767, the largest signed 16-bit value, so the insert fails. The lookup
    // afterwards shows neither failed call left a row.
    EXPECT_THROW(AddIngredient("Thing", "40000", ""), RuntimeError);     // 16 bits
    EXPECT_EQ(FindIngredientID("Thing"), -1);
}

TEST_F(DatabaseTest, AddIngredientOnEmptyTableStartsAtOne) {
    openDatabase();
    ExecuteSQL("DELETE FROM Ingredients");
    EXPECT_EQ(AddIngredient("Water", "", "True"), 1);
}

TEST_F(DatabaseTest, CountRecordsFilters) {
    openDatabase();
    ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE ID IN (1, 2)");
    // The view is cleared first, so NonAlcoholicKnown counts only drink 5.
    ClearView("NonAlcoholic");
    StoreInView("NonAlcoholic", {5});
    SetIngredientFlags("Vodka", true, false);
    SetIngredientFlags("Orange Juice", true, true);
    // A filter ending in "Known" counts the drinks stored for that view. The bare name for
    // NonAlcoholic counts all 7 drinks, and CurrentStockKnown is 0 because nothing was stored for
    // that view.
    struct Case { QString table, filter; double expected; } cases[] = {
        {"Drinks", "", 7},
        {"Ingredients", "", 15},
        {"Drinks", "Favorite", 2},
        {"Drinks", "NonAlcoholicKnown", 1},
        {"Drinks", "NonAlcoholic", 7},  // no "Known": all drinks
        {"Drinks", "CurrentStock", 3},  // recipe lines with an ingredient in stock
        {"Drinks", "CurrentStockNoAlcohol", 3},
        {"Drinks", "CurrentStockKnown", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CountRecords(c.table, c.filter), c.expected) << c.filter.toStdString();
}

TEST_F(DatabaseTest, FileIsEncryptedAndNeedsThePassword) {
    buildDatabase();
    QFile f(home() + "/Pourwise.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Neither the plain SQLite header nor known text from the data appears in the raw bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Highball Glass"));
    f.close();

    try {
        Database::open(home() + "/Pourwise.dat", "Wrong#123");
        FAIL() << "opened with a wrong password";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("password")) << e.what();
    }
    // ConnectDatabase supplies the program's own password, so the same file opens.
    EXPECT_NO_THROW(ConnectDatabase());
}

// New files take the larger page; a file written with the old 1 KB pages
// opens and reads as before, and a wrong password still fails for both.
TEST_F(DatabaseTest, NewFilesTakeLargePagesAndOldFilesStillOpen) {
    const QString password = ProgramSettings::databasePassword();
    const struct {
        const char* file;
        int pageSize;
    } cases[] = {{"new.dat", 0}, {"old.dat", Database::LegacyPageSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = home() + "/" + c.file;
        {
            // The inner scope ends the connection, so the file is complete before it is measured
            // and reopened.
            auto db = Database::open(path, password, true, c.pageSize);
            db->execute("CREATE TABLE T (X INTEGER)");
            db->execute("INSERT INTO T VALUES (7)");
        }
        const qint64 size = QFileInfo(path).size();
        // A file holds whole pages. A new file of at least two pages, or an old one smaller than
        // one new page, shows which page size was really used.
        EXPECT_EQ(size % (c.pageSize ? c.pageSize : Database::PageSize), 0);
        if (c.pageSize == 0) EXPECT_GE(size, 2 * Database::PageSize);
        else EXPECT_LT(size, Database::PageSize);

        auto again = Database::open(path, password);
        RecordsetPtr rs = again->query("SELECT X FROM T");
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).toInt(), 7);
        rs->close();
        // The reopened connection is released first, so the wrong-password attempt is the only one
        // open.
        again.reset();
        try {
            Database::open(path, "Wrong#123");
            ADD_FAILURE() << "opened with a wrong password";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.description().contains("password")) << e.what();
        }
    }
}

TEST_F(DatabaseTest, MissingFileFailsWithAClearError) {
    try {
        ConnectDatabase();
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("Pourwise.dat")) << e.what();
    }
    // A failed connect must not leave an empty file that a later start would try to open.
    EXPECT_FALSE(QFile::exists(home() + "/Pourwise.dat"));  // not created by the attempt
}

TEST_F(DatabaseTest, EngineErrorsCarryTheMessageAndLeaveTheConnection) {
    openDatabase();
    try {
        ExecuteSQL("UPDATE NoSuchTable SET X = 1");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("NoSuchTable")) << e.what();
    }
    // The failed statement leaves the connection usable for the next query.
    EXPECT_EQ(FindDrinkID("KIR") > 0, true);
}

TEST_F(DatabaseTest, AccentedNamesSurviveTheStore) {
    openDatabase();
    EXPECT_GT(FindIngredientID(QString::fromUtf8("crème de cassis")), 0);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Description FROM Drinks WHERE Name = ?", {EncodeText("KIR")});
    // The accented text is stored and decoded without losing its letters.
    EXPECT_TRUE(DecodeText(rs->field(0)).contains(QString::fromUtf8("crème")));
}

TEST_F(DatabaseTest, OneStatementACallAndQueriesOnlyRead) {
    openDatabase();
    // Two statements in one call are refused, and the counts below show that neither statement
    // ran.
    EXPECT_THROW(ExecuteSQL("UPDATE Drinks SET Favorite = 1; DELETE FROM Tips"), RuntimeError);
    EXPECT_THROW(OpenReadOnlyRecordset("DELETE FROM Tips"), RuntimeError);
    EXPECT_EQ(CountRecords("Tips", ""), 2);
    EXPECT_EQ(CountRecords("Drinks", "Favorite"), 0);
    // A single trailing semicolon is still one statement.
    EXPECT_NO_THROW(ExecuteSQL("UPDATE Drinks SET Favorite = 0;"));
    // Values that do not fit their column are refused by any statement, and
    // the caller can tell that from a locked file.
    try {
        ExecuteSQL("UPDATE Drinks SET GlassType = 40000");
        FAIL();
    } catch (const RuntimeError& e) {
        // primaryEngineCode lets the caller tell a constraint failure apart from a Busy error on a
        // locked file.
        EXPECT_EQ(e.primaryEngineCode(), EngineErr::Constraint) << e.what();
    }
    // The boolean column refuses 5, just as a 16-bit column refuses 40000.
    EXPECT_THROW(ExecuteSQL("UPDATE Ingredients SET NonAlcohol = 5"), RuntimeError);
}

TEST_F(DatabaseTest, NamesMatchWithoutCaseAccentedLettersToo) {
    openDatabase();
    const qint32 cassis = FindIngredientID(QString::fromUtf8("Crème De Cassis"));
    ASSERT_GT(cassis, 0);
    for (const char* name : {"CRÈME DE CASSIS", "crème de cassis", "CrÈmE dE cAsSiS"})
        EXPECT_EQ(FindIngredientID(QString::fromUtf8(name)), cassis) << name;
    // Case is ignored, but an unaccented spelling does not match.
    EXPECT_EQ(FindIngredientID(QString::fromUtf8("Creme De Cassis")), -1);  // accents still count
    EXPECT_EQ(GetGlassID("HIGHBALL GLASS"), 10);
}

TEST_F(DatabaseTest, AFailedCommitIsReportedAndLaterWritesLand) {
    openDatabase();
    // Another program reads the file and keeps its lock past our wait.
    auto other = Database::open(home() + "/Pourwise.dat", ProgramSettings::databasePassword());
    // The open read transaction keeps a shared lock, so our commit cannot write and fails once its
    // wait runs out.
    other->executeScript("BEGIN; SELECT COUNT(*) FROM Drinks;");
    {
        Transaction tx(DrinkDatabase);
        ExecuteSQL("UPDATE Drinks SET Favorite = 1");
        // Leaving the scope without a successful commit rolls the whole transaction back, as the
        // count of 0 shows.
        EXPECT_THROW(tx.commit(), RuntimeError);
    }
    other->executeScript("COMMIT");
    EXPECT_EQ(CountRecords("Drinks", "Favorite"), 0);  // rolled back whole
    {
        Transaction tx(DrinkDatabase);
        ExecuteSQL("UPDATE Drinks SET Favorite = 1 WHERE ID = 1");
        tx.commit();
    }
    // The test reconnects, so the count comes from the file and not from state held by this
    // connection.
    DrinkDatabase.reset();
    ConnectDatabase();
    EXPECT_EQ(CountRecords("Drinks", "Favorite"), 1);
}

TEST_F(DatabaseTest, AFailedOpenNamesItsCauseInEveryLaterUse) {
    const QString path = home() + "/Pourwise.dat";
    auto writeFile = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        QString cause;
    } cases[] = {
        {"missing", [] {}, "is missing"},
        {"empty", [&] { writeFile({}); }, "is empty"},
        {"damaged", [&] { writeFile(QByteArray(8192, '\x5a')); }, "Not a valid password, or"},
        {"unencrypted",
         [&] {
             // An empty password with the create flag writes an unencrypted file; the end of the
             // test checks its header.
             auto plain = Database::open(path, QString(), true);
             CreateDrinkSchema(*plain);
         },
         "Not a valid password, or"},
        {"wrong password",
         [&] {
             auto other = Database::open(path, "Other#123", true);
             CreateDrinkSchema(*other);
         },
         "Not a valid password, or"},
        {"another database",
         [&] {
             // The password is correct, but the schema lacks the drink tables the program expects.
             auto other = Database::open(path, ProgramSettings::databasePassword(), true);
             other->executeScript("CREATE TABLE Drinks (ID INTEGER)");
         },
         "is not a drink database"},
        {"a folder", [&] { QDir().mkpath(path); }, "is not a file"},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0); }, "is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave a file, a folder or a pipe at the path, so both kinds of removal are
        // needed.
        QFile::remove(path);
        QDir(path).removeRecursively();
        c.make();
        // The previous connection is dropped, so ConnectDatabase starts without one.
        DrinkDatabase.reset();
        try {
            ConnectDatabase();
            ADD_FAILURE() << "opened";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.description().contains(c.cause)) << e.what();
            EXPECT_TRUE(e.description().contains(path)) << e.what();
            // The recorded failure equals the thrown description, so later uses can repeat it.
            EXPECT_EQ(DrinkDatabaseOpenFailure(), e.description());
        }
        // Each later use fails with ObjectNotSet and repeats the original cause after the not-open
        // sentence.
        for (const auto& use : std::initializer_list<std::function<void()>>{
                 [] { ExecuteSQL("UPDATE Drinks SET Favorite = 0"); }, [] { CountRecords("Drinks", ""); },
                 [] { FindDrinkID("KIR"); }, [] { Transaction tx(DrinkDatabase); }}) {
            try {
                use();
                ADD_FAILURE() << "ran without a database";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.number(), Err::ObjectNotSet);
                EXPECT_TRUE(e.description().startsWith("The drink database is not open.")) << e.what();
                EXPECT_TRUE(e.description().contains(c.cause)) << e.what();
            }
        }
    }
    // The unencrypted file really was one: the password is what stopped it.
    QDir(path).removeRecursively();
    QFile::remove(path);
    {
        auto plain = Database::open(path, QString(), true);
        CreateDrinkSchema(*plain);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The plain header proves the password, not damage, is what stopped the unencrypted case.
    EXPECT_TRUE(f.read(16).startsWith("SQLite format 3"));
    f.close();
    // A later good open forgets the cause.
    QFile::remove(path);
    openDatabase();
    // A successful open clears the cause kept from the failed ones.
    EXPECT_TRUE(DrinkDatabaseOpenFailure().isEmpty());
}

TEST_F(DatabaseTest, OpeningAFileHeldExclusivelyFailsWithTheEnginesError) {
    buildDatabase();
    const QString path = home() + "/Pourwise.dat";
    auto other = Database::open(path, ProgramSettings::databasePassword());
    // Exclusive locking mode with a write transaction holds the file, so our open fails with Busy.
    other->executeScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Drinks SET Favorite = 0;");
    try {
        ConnectDatabase();
        FAIL() << "opened a file another program holds exclusively";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::Database);
        EXPECT_EQ(e.primaryEngineCode(), EngineErr::Busy) << e.what();
        EXPECT_TRUE(e.description().contains("database is locked")) << e.what();
    }
    // In SQLite an exclusive lock is released only at the next access after returning to NORMAL
    // mode, which is why the SELECT follows.
    other->executeScript("COMMIT; PRAGMA locking_mode = NORMAL; SELECT COUNT(*) FROM Drinks;");
    other.reset();
    EXPECT_NO_THROW(ConnectDatabase());
}

TEST_F(DatabaseTest, CountsJoinOnlyTheDatabasesOwnNames) {
    openDatabase();
    struct Case {
        const char* table;
        const char* filter;
    } refused[] = {
        {"Drinks; DELETE FROM Tips", ""},
        {"sqlite_master", ""},
        {"Drinks", "1=1 OR FavoriteKnown"},
        {"Drinks", "NoSuchColumnKnown"},
        {"Ingredients", "Favorite"},  // not a column of that table
        {"Tips", "Title) OR (1Known"},
    };
    // A table or filter that is not one of the database's own names is refused with
    // InvalidProcedureCall, and nothing reaches the engine.
    for (const Case& c : refused) {
        try {
            CountRecords(c.table, c.filter);
            ADD_FAILURE() << c.table << " / " << c.filter;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::InvalidProcedureCall) << c.table << " / " << c.filter;
        }
    }
    EXPECT_EQ(CountRecords("Tips", ""), 2);
    // Table and filter names match without regard to case.
    EXPECT_EQ(CountRecords("drinks", "nonalcoholicKnown"), CountRecords("Drinks", "NonAlcoholicKnown"));
}

TEST_F(DatabaseTest, FailedStatementsGiveTheirStatementBack) {
    openDatabase();
    // Each failure happens while a statement is on loan; a lost one would
    // keep the connection from closing (the leak checker reports it).
    for (int i = 0; i < 3; ++i) {
        // Each call fails while a statement is in use: one has too few bound values, one has none,
        // and one breaks a constraint. Repeating the calls three times shows statements are
        // returned each time.
        EXPECT_THROW(ExecuteSQL("UPDATE Drinks SET Favorite = ? WHERE ID = ?", {1}), RuntimeError);
        EXPECT_THROW(OpenReadOnlyRecordset("SELECT * FROM Drinks WHERE ID = ?", {}), RuntimeError);
        EXPECT_THROW(ExecuteSQL("UPDATE Drinks SET GlassType = 40000 WHERE ID = ?", {1}), RuntimeError);
    }
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Name FROM Drinks WHERE ID = ?", {1});
    EXPECT_FALSE(rs->eof());
    rs->close();
    // A closed recordset throws instead of reading freed data.
    EXPECT_THROW(rs->field(0), RuntimeError);
    ExecuteSQL("UPDATE Drinks SET Favorite = ? WHERE ID = ?", {1, 1});
    EXPECT_EQ(CountRecords("Drinks", "Favorite"), 1);
}
