/*
 * Checks the drink database in two ways: the database that ships, and builds made from a seed
 * folder. For the shipped database it checks catalogue counts, the exact glass list, that
 * references resolve, stored name form, empty cached-view settings and the three computed views.
 * For seed builds it edits the small fixture seed once per case. It then checks that a bad seed is
 * refused with a message naming file, line and drink, that a failed build leaves any earlier file
 * untouched, that a good build replaces it, and that ingredient names and IDs behave at the edges.
 * The helpers read the first field of a query and copy the fixture seed with one edit.
 */
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "Lookups.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SeedDatabase.h"
#include "TestFixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {
// Returns the first field of the first row, so the query must yield at least one row; COUNT(*)
// queries always do.
QVariant scalar(const QString& sql) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    return rs->field(0);
}

// Collects the first field of every row as text, in recordset order; a query with no rows gives an
// empty list.
QStringList column(const QString& sql) {
    QStringList out;
    for (RecordsetPtr rs = OpenReadOnlyRecordset(sql); !rs->eof(); rs->moveNext()) out << CStr(rs->field(0));
    return out;
}

// A file that cannot be opened reads as an empty array rather than failing the test, so absence
// shows up in the comparison.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate matters when overwriting a longer file: no old bytes may remain after the new content.
// ASSERT_TRUE here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A copy of the small fixture seed in `dir` with one edit made to one file.
// The edit must apply exactly once, so a fixture change cannot turn a case
// into a good seed unnoticed.
void copySeedWith(const QString& dir, const QString& file, const QString& from, const QString& to) {
    // Only plain files are copied (QDir::Files), so the copy is one flat folder like the source.
    const QDir source(QStringLiteral(POURWISE_TEST_SEED));
    for (const QString& name : source.entryList(QDir::Files)) {
        QString text = QString::fromUtf8(contents(source.filePath(name)));
        if (name == file) {
            // The message names the searched text and the file when the count is zero or more than
            // one.
            ASSERT_EQ(text.count(from), 1) << from.toStdString() << " in " << file.toStdString();
            text.replace(from, to);
        }
        // Every file is written, edited or not, decoded as UTF-8 and encoded back, so the copy is
        // a complete seed.
        writeFile(dir + "/" + name, text.toUtf8());
    }
}

// The same password is used to build a database and to open one, so built files can be reopened in
// the tests.
QString password() { return ProgramSettings::databasePassword(); }
}  // namespace

// ---- The database that ships with the program ----

class ShippedDatabaseTest : public PourwiseTest {
protected:
    // Each test in this group reads the shipped seed, opened after the base fixture setup.
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase(QStringLiteral(POURWISE_SHIPPED_SEED));
    }
};

TEST_F(ShippedDatabaseTest, HoldsTheCatalogueItShips) {
    EXPECT_GE(CLng(scalar("SELECT COUNT(*) FROM Drinks")), 250);
    EXPECT_GE(CLng(scalar("SELECT COUNT(*) FROM Tips")), 25);

    QStringList glasses = column("SELECT GlassType FROM GlassTypes");
    glasses.sort();
    EXPECT_EQ(glasses, QStringList({"Beer Mug", "Beer Pilsner", "Brandy Snifter", "Champagne Glass", "Cocktail Glass",
                                    "Collins Glass", "Cordial Glass", "Coupette Glass", "Fish Bowl", "Highball Glass",
                                    "Hurricane Glass", "Irish Coffee Cup", "Margarita Glass", "Mason Jar",
                                    "Old Fashioned Glass", "Parfait Glass", "Pitcher", "Pousse-Cafe Cup", "Punch Bowl",
                                    "Red Wine Glass", "Sherry Glass", "Shot Glass", "Unknown Glass",
                                    "Whiskey Sour Glass", "White Wine Glass"}));

    // Every reference resolves and every drink can be made.
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM Drinks WHERE GlassType NOT IN (SELECT GlassID FROM GlassTypes)")), 0);
    // Every drink has at least one recipe line.
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM Drinks WHERE ID NOT IN (SELECT DrinkID FROM DrinkInfo)")), 0);
    // Every recipe line points at an existing ingredient.
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM DrinkInfo WHERE IngID NOT IN (SELECT ID FROM Ingredients)")), 0);

    // Counts drinks with no recipe line whose ingredient has NonAlcohol = 0, that is, wholly
    // non-alcoholic drinks; at least 30 must exist.
    EXPECT_GE(CLng(scalar("SELECT COUNT(*) FROM Drinks d WHERE NOT EXISTS (SELECT 1 FROM DrinkInfo i "
                          "JOIN Ingredients g ON g.ID = i.IngID WHERE i.DrinkID = d.ID AND g.NonAlcohol = 0)")),
              30);
    // Counts substitute groups with two or more members; at least 15 such groups must exist.
    EXPECT_GE(CLng(scalar("SELECT COUNT(*) FROM (SELECT Substitute FROM Ingredients WHERE Substitute IS NOT NULL "
                          "GROUP BY Substitute HAVING COUNT(*) >= 2)")),
              15);

    // Names are stored encoded, upper case and once; ingredients once whatever the case.
    QSet<QString> names;
    // Names are compared only after DecodeText, since the stored form is encoded.
    for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Name FROM Drinks"); !rs->eof(); rs->moveNext()) {
        const QString name = DecodeText(rs->field(0));
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(name, name.toUpper());
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
    EXPECT_TRUE(names.contains("GIN AND TONIC"));
    QSet<QString> ingredients;
    // Lower-casing into a set collapses names that differ only in case; the set size equals the
    // row count only if no such pair exists.
    for (const QString& i : column("SELECT Ingredient FROM Ingredients")) ingredients.insert(i.toLower());
    EXPECT_EQ(ingredients.size(), CLng(scalar("SELECT COUNT(*) FROM Ingredients")));

    // No cached view is valid yet: the first look computes them.
    RecordsetPtr settings = OpenReadOnlyRecordset("SELECT * FROM Settings");
    // Settings must hold exactly one row of exactly three fields, each false, so every cached view
    // is computed on first use.
    ASSERT_FALSE(settings->eof());
    ASSERT_EQ(settings->fieldCount(), 3);
    for (int f = 0; f < 3; ++f) EXPECT_FALSE(CBool(settings->field(f))) << settings->fieldName(f).toStdString();
    settings->moveNext();
    EXPECT_TRUE(settings->eof());
}

// Stocks eight common ingredients, then builds the in-stock, non-alcoholic and
// in-stock-non-alcoholic views over all drinks.
TEST_F(ShippedDatabaseTest, CommonStockGivesEveryComputedView) {
    for (const char* name : {"Vodka", "Gin", "Orange Juice", "Cranberry Juice", "Lime Juice", "Simple Syrup",
                             "Club Soda", "Tonic Water"}) {
        // The ingredient must exist first, because an UPDATE matching no row would pass silently
        // and the view checks would mean nothing.
        ASSERT_GT(FindIngredientID(name), 0) << name;
        ExecuteSQL("UPDATE Ingredients SET CurrentStock = 1 WHERE Ingredient = ?", {QString(name)});
    }
    // For each drink ID it runs the given test against the ingredient set built from the two
    // flags, and collects the decoded names of the drinks that pass.
    const auto view = [](bool stockOnly, bool stockAndNonAlcohol, bool (*test)(qint32, HashTable&)) {
        const auto set = BuildIngredientSet(stockOnly, stockAndNonAlcohol);
        QSet<QString> out;
        for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID, Name FROM Drinks"); !rs->eof(); rs->moveNext())
            if (test(CLng(rs->field(0)), *set)) out.insert(DecodeText(rs->field(1)));
        return out;
    };
    const QSet<QString> stock = view(true, false, IsDrinkInStock);
    const QSet<QString> nonAlcoholic = view(false, false, IsDrinkNonAlcoholic);
    const QSet<QString> stockNonAlcoholic = view(false, true, IsDrinkInStockNonAlcoholic);

    EXPECT_TRUE(stock.contains("GIN AND TONIC"));
    EXPECT_TRUE(stock.contains("SCREWDRIVER"));
    EXPECT_FALSE(stock.contains("MANHATTAN"));
    EXPECT_GE(nonAlcoholic.size(), 30);
    EXPECT_FALSE(nonAlcoholic.contains("SCREWDRIVER"));
    EXPECT_FALSE(stockNonAlcoholic.isEmpty());
    // The copy is needed because QSet::intersect changes the set it is called on. The in-stock
    // non-alcoholic view must equal exactly the overlap of the other two.
    EXPECT_EQ(stockNonAlcoholic, QSet<QString>(stock).intersect(nonAlcoholic));
}

// ---- Building from a seed folder ----

using SeedBuildTest = PourwiseTest;

// Each case makes one edit to the fixture seed. The build must throw a RuntimeError whose
// description contains every listed mention. Building over an existing file must also throw and
// leave that file's bytes untouched. No other file may be left in the output folder.
TEST_F(SeedBuildTest, BadSourcesAreRefusedNamingTheDrinkAndLine) {
    struct Case {
        const char* what;
        QString file, from, to;
        QStringList mentions;
    };
    // Mentions give the file and line of the offending drink, its name upper-cased in quotes and,
    // for duplicates, the line of the first use.
    const Case cases[] = {
        {"unknown glass", "drinks.xml", "<glassType>23</glassType>", "<glassType>99</glassType>",
         {"drinks.xml line 20", "'KIR'", "glass type '99'"}},
        {"duplicate name", "drinks.xml", "<name>MANHATTAN</name>", "<name>KIR</name>",
         {"drinks.xml line 35", "'KIR'", "used twice", "line 20"}},
        {"duplicate name in other case", "drinks.xml", "<name>MANHATTAN</name>", "<name> Kir </name>",
         {"drinks.xml line 35", "'KIR'", "used twice"}},
        {"empty ingredient", "drinks.xml", "<type>Hot Sauce</type>", "<type> </type>",
         {"drinks.xml line 12", "'VIRGIN MARY'", "recipe line 2", "no ingredient"}},
        {"no ingredient element", "drinks.xml", "<type>Hot Sauce</type>", "",
         {"drinks.xml line 12", "'VIRGIN MARY'", "recipe line 2", "<type>"}},
        {"two alcohol flags", "drinks.xml", "<amount>6 oz</amount><type>Orange Juice</type><noAlcohol>Y",
         "<amount>6 oz</amount><type>Orange Juice</type><noAlcohol>N",
         {"drinks.xml line 27", "'ORANGE JUICE ON ICE'", "Orange Juice", "'SCREWDRIVER'", "line 6"}},
        {"two alcohol flags in other case", "drinks.xml", "<amount>6 oz</amount><type>Orange Juice</type><noAlcohol>Y",
         "<amount>6 oz</amount><type>ORANGE JUICE</type><noAlcohol>N",
         {"drinks.xml line 27", "'ORANGE JUICE ON ICE'", "'SCREWDRIVER'"}},
        {"name outside the code page", "drinks.xml", "<name>KIR</name>", QString::fromUtf8("<name>KIR \u2603</name>"),
         {"drinks.xml line 20", "KIR", "code page"}},
        {"unused substitute", "substitutes.txt", "Lemon Juice | Simple Syrup", "Lemon Juice | Simple Syrup | Grenadine",
         {"substitutes.txt line 3", "'Grenadine'"}},
        {"glass ID twice", "glasses.txt", "15\tOld Fashioned Glass", "10\tOld Fashioned Glass",
         {"glasses.txt line 6", "10"}},
        // Passes the checks but cannot be stored: fails half way through writing.
        {"amount too long to store", "drinks.xml", "<amount>5 oz</amount>",
         "<amount>" + QString(40000, 'x') + "</amount>", {"drinks.xml line 20", "'KIR'"}},
    };
    // Fresh temporary folders per case keep leftovers of one case from hiding or causing failures
    // in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir seed, out;
        copySeedWith(seed.path(), c.file, c.from, c.to);
        const QString fresh = out.filePath("fresh.dat");
        const QString previous = out.filePath("previous.dat");
        // Known bytes let the test prove a failed build over this file did not change it.
        writeFile(previous, "the previous good database");
        try {
            BuildDrinkDatabase(seed.path(), fresh, password());
            // Reaching this line means the bad seed was built without an error.
            ADD_FAILURE() << "built";
        } catch (const RuntimeError& e) {
            for (const QString& m : c.mentions) EXPECT_TRUE(e.description().contains(m)) << e.what() << " lacks " << m.toStdString();
        }
        // The second failed build targets an existing file rather than a new path.
        EXPECT_THROW(BuildDrinkDatabase(seed.path(), previous, password()), RuntimeError);
        // Only previous.dat may remain: the failed builds left neither fresh.dat nor any working
        // file behind.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).join(", ").toStdString(), "previous.dat");
        EXPECT_EQ(contents(previous), "the previous good database");
    }
}

TEST_F(SeedBuildTest, AGoodBuildReplacesTheOldFileAndKeepsTheCallersConnection) {
    openDatabase();
    // The caller's open connection is kept so the test can check the build neither replaces nor
    // closes it.
    const auto connection = DrinkDatabase;
    QTemporaryDir out;
    const QString path = out.filePath("drinks.dat");
    writeFile(path, "an older file");
    BuildDrinkDatabase(QStringLiteral(POURWISE_TEST_SEED), path, password());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).join(", ").toStdString(), "drinks.dat");
    EXPECT_EQ(DrinkDatabase, connection);
    // Lookups still run through the caller's connection after the build.
    EXPECT_EQ(FindDrinkID("KIR"), 4);

    // Reopening the built file shows the seven drinks of the test seed.
    DrinkDatabase = Database::open(path, password());
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM Drinks")), 7);
}

TEST_F(SeedBuildTest, OneIngredientWhateverTheCaseOfItsLetters) {
    // The engine folds only ASCII letters; "CRÈME" must still find "Crème".
    QTemporaryDir seed;
    // Bitters is replaced by an upper-case form of an ingredient already in the seed.
    copySeedWith(seed.path(), "drinks.xml", "<type>Bitters</type>", QString::fromUtf8("<type>CRÈME DE CASSIS</type>"));
    openDatabase(seed.path());
    // Fourteen rows means the upper-case name matched the existing row instead of adding one, and
    // Bitters is gone.
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM Ingredients")), 14);  // 15 less Bitters
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = 7 AND IngID IN "
                          "(SELECT IngID FROM DrinkInfo WHERE DrinkID = 4)")),
              1);  // MANHATTAN shares KIR's row
}

// Adds one drink with 32,760 distinct new ingredients. The 15 existing ones push the numbering to
// 15 + 32,760 = 32,775, past the 16-bit signed limit.
TEST_F(SeedBuildTest, IngredientsBeyondSixteenBitsAreNumberedAndReferred) {
    // One more drink whose recipe brings the ingredients past 32,767.
    QString lines;
    for (int i = 1; i <= 32760; ++i)
        lines += QStringLiteral("<ingredient><amount>1 dash</amount><type>Bitters %1</type><noAlcohol>N</noAlcohol></ingredient>").arg(i);
    QTemporaryDir seed;
    // Replacing the closing tag with a new drink plus the closing tag appends the drink last, so
    // it follows the seven fixture drinks as drink 8.
    copySeedWith(seed.path(), "drinks.xml", "</drinks>",
                 "<drink><name>LONG LIST</name><directions></directions><glassType>10</glassType><ingredients>" + lines +
                     "</ingredients></drink></drinks>");
    openDatabase(seed.path());
    const qint32 last = FindIngredientID("Bitters 32760");
    // New ingredients are numbered one after another after the 15 fixture ingredients, so the last
    // one gets 32,775.
    EXPECT_EQ(last, 15 + 32760);
    EXPECT_EQ(CLng(scalar(QStringLiteral("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = 8 AND IngID = %1").arg(last))), 1);
    // Every one of the 32,760 recipe lines is stored, none dropped or merged.
    EXPECT_EQ(CLng(scalar("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = 8")), 32760);
}
