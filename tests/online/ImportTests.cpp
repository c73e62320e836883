/*
 * Checks importing drink documents into an open database. The fixture opens a database for each
 * test. Its import helper parses XML bytes, reads the drinks and hands them to ImportDrinks, and
 * small query helpers read counts, single values and a row-count snapshot. The tests cover how new
 * drinks, lines, ingredients and view flags are stored, how IDs are numbered, that refused or
 * failing documents leave nothing behind, that character references are read back, and that
 * DestroyFile overwrites then deletes.
 */
#include "DBLib.h"
#include "DrinkDocument.h"
#include "DrinkImport.h"
#include "Lib.h"
#include "Lookups.h"
#include "OnlineFixture.h"
#include "RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {
class ImportTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
    // Parsing, reading and storing run in that order; an exception from any step reaches the test
    // unchanged, which the refusal tests rely on.
    void import(const QByteArray& bytes) {
        XmlDocument doc;
        doc.loadXml(bytes);
        ImportDrinks(ReadDocumentDrinks(doc));
    }
    // Returns a double so counts compare directly against sums such as before + 2.
    static double count(const QString& sql, const QVariantList& params = {}) {
        RecordsetPtr rs = OpenReadOnlyRecordset(sql, params);
        return CDbl(rs->field(0));
    }
    // A query with no rows gives a null QVariant instead of reading past the end.
    static QVariant value(const QString& sql, const QVariantList& params = {}) {
        RecordsetPtr rs = OpenReadOnlyRecordset(sql, params);
        return rs->eof() ? QVariant() : rs->field(0);
    }
    // Joins the row counts of Drinks, DrinkInfo and Ingredients. Equal snapshots show no rows were
    // added or removed in those tables, though changed rows would not show.
    static QString snapshot() {
        QString s;
        for (const char* sql : {"SELECT COUNT(*) FROM Drinks", "SELECT COUNT(*) FROM DrinkInfo", "SELECT COUNT(*) FROM Ingredients"})
            s += QString::number(count(sql)) + " ";
        return s;
    }
};
}  // namespace

TEST_F(ImportTest, StoresNewDrinksWithTheirLinesIngredientsAndFlags) {
    const double before = count("SELECT COUNT(*) FROM Drinks");
    const qint32 lemon = FindIngredientID("Lemon Juice");
    // Captured first so the test can show the document's substitute value does not overwrite an
    // existing ingredient's group.
    const QVariant lemonGroup = value("SELECT Substitute FROM Ingredients WHERE ID=?", {lemon});
    // New drinks are numbered from the highest existing ID upward.
    const qint32 maxId = CLng(value("SELECT MAX(ID) FROM Drinks"));
    import(Document({
        DrinkXml("Screwdriver", {{"1 oz", "Vodka", "N", ""}}),  // stored as SCREWDRIVER: skipped
        DrinkXml("Blue Lagoon", {{"1 oz", "blue curacao", "y", ""}, {"1/2 oz", "lemon juice", "N", "7"},
                                 {"", "Soda Nova", "Y", ""}}, "6", "Shake &amp; strain.&#13;&#10;Serve."),
        DrinkXml("Empty One", {}),
        DrinkXml("blue lagoon", {{"1 oz", "Gin", "N", ""}}),  // the same name, later in the document
    }));
    // Only two of the four drinks are added: SCREWDRIVER already exists, and the second blue
    // lagoon repeats the first in another case.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Drinks"), before + 2);
    const qint32 id = FindDrinkID("BLUE LAGOON");
    // IDs follow document order: maxId + 1, then maxId + 2.
    EXPECT_EQ(id, maxId + 1);
    EXPECT_EQ(FindDrinkID("EMPTY ONE"), maxId + 2);
    // Entity references are resolved before storing: &amp; gives an ampersand and &#13;&#10; a CR
    // LF pair.
    EXPECT_EQ(DecodeText(value("SELECT Description FROM Drinks WHERE ID=?", {id})), "Shake & strain.\r\nServe.");
    EXPECT_EQ(CLng(value("SELECT GlassType FROM Drinks WHERE ID=?", {id})), 6);

    // Lines in document order; an existing ingredient matched without case keeps its own marks.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT IngID, Amount FROM DrinkInfo WHERE DrinkID=?", {id});
    QStringList lines;
    // Each line reads as Name=Amount; the null amount of Soda Nova shows as empty after
    // DecodeText.
    for (; !rs->eof(); rs->moveNext()) lines << GetIngredientName(CStr(rs->field(0))) + "=" + DecodeText(rs->field(1));
    EXPECT_EQ(lines, QStringList({"Blue Curacao=1 oz", "Lemon Juice=1/2 oz", "Soda Nova="}));
    EXPECT_EQ(FindIngredientID("Lemon Juice"), lemon);
    EXPECT_EQ(value("SELECT Substitute FROM Ingredients WHERE ID=?", {lemon}), lemonGroup);
    // A lower-case y is alcoholic; an empty substitute is no group.
    EXPECT_EQ(CLng(value("SELECT NonAlcohol FROM Ingredients WHERE Ingredient='Blue Curacao'")), 0);
    EXPECT_TRUE(value("SELECT Substitute FROM Ingredients WHERE Ingredient='Blue Curacao'").isNull());
    EXPECT_EQ(CLng(value("SELECT NonAlcohol FROM Ingredients WHERE Ingredient='Soda Nova'")), 1);
    EXPECT_TRUE(value("SELECT Amount FROM DrinkInfo WHERE DrinkID=? AND IngID=?", {id, FindIngredientID("Soda Nova")}).isNull());

    // No lines: no flags. All-non-alcoholic lines: the flag is computed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CachedDrinks WHERE DrinkID=?", {FindDrinkID("EMPTY ONE")}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID=?", {FindDrinkID("EMPTY ONE")}), 0);
    SetIngredientFlags("Orange Juice", true, true);
    SetIngredientFlags("Tonic Water", true, true);
    SetIngredientFlags("Gin", true, false);
    import(Document({DrinkXml("Soft", {{"4 oz", "Orange Juice", "N", ""}}),
                     DrinkXml("Soft With Rum", {{"4 oz", "orange juice", "N", ""}, {"1 oz", "Rum", "N", ""}}),
                     DrinkXml("Tonic And Gin", {{"4 oz", "Tonic Water", "N", ""}, {"1 oz", "Gin", "N", ""}}),
                     DrinkXml("Sparkling", {{"4 oz", "Tonic Water", "N", ""}, {"1 oz", "Fizz", "Y", ""}})}));
    // NonAlcoholic, CurrentStock, CurrentStockNonAlcoholic, as UpdateDrinkFlags computes them.
    struct Flags { const char* drink; QString flags; } flags[] = {
        {"SOFT", "1 1 1"}, {"SOFT WITH RUM", "0 0 0"}, {"TONIC AND GIN", "0 1 0"}, {"SPARKLING", "1 0 0"}};
    // Traced from the flags set above. SOFT has only orange juice, stocked and non-alcoholic, so 1
    // 1 1. TONIC AND GIN is stocked, but gin is alcoholic, so 0 1 0. SPARKLING adds Fizz, new with
    // Y: non-alcoholic but not stocked, so 1 0 0.
    for (const Flags& f : flags) {
        const QString id = QString::number(FindDrinkID(f.drink));
        QStringList in;
        for (const char* view : {"NonAlcoholic", "CurrentStock", "CurrentStockNonAlcoholic"})
            in << (ViewAnswer(view).contains(id) ? "1" : "0");
        EXPECT_EQ(in.join(' '), f.flags) << f.drink;
    }
}

TEST_F(ImportTest, FirstDrinkOfAnEmptyTableGetsIdOne) {
    ExecuteSQL("DELETE FROM DrinkInfo");
    ExecuteSQL("DELETE FROM Drinks");
    // With both tables empty, numbering starts at one.
    EXPECT_EQ(GetNextDrinkID(), 1.0);
    import(Document({DrinkXml("First", {{"1 oz", "Gin", "N", ""}})}));
    EXPECT_EQ(FindDrinkID("FIRST"), 1);
    // The duplicate check ignores case: "first" finds the stored FIRST.
    EXPECT_TRUE(CheckForDuplicateDrink("first"));
    EXPECT_FALSE(CheckForDuplicateDrink("second"));
}

// Each bad drink follows a good one, so a passing case also proves the good drink before it was
// not kept.
TEST_F(ImportTest, RefusedDocumentsChangeNothing) {
    const QByteArray good = DrinkXml("Good One", {{"1 oz", "Gin", "N", ""}});
    struct Case { const char* what; QByteArray drink; } cases[] = {
        {"glass not a number", DrinkXml("Bad", {}, "five")},
        {"glass with a fraction", DrinkXml("Bad", {}, "5.5")},
        {"empty glass", DrinkXml("Bad", {}, "")},
        {"glass past 16 bits", DrinkXml("Bad", {}, "40000")},
        {"substitute past 16 bits", DrinkXml("Bad", {{"1 oz", "New Thing", "N", "70000"}})},
        {"substitute not a number", DrinkXml("Bad", {{"1 oz", "New Thing", "N", "x"}})},
        {"blank name", DrinkXml("  ", {})},
        {"name too long", DrinkXml(QString(300, 'N'), {})},
        {"amount too long", DrinkXml("Bad", {{QString(300, '1'), "Gin", "N", ""}})},
        {"blank ingredient", DrinkXml("Bad", {{"1 oz", "", "N", ""}})},
        {"name outside the code page", DrinkXml("Bad &#8364;&#1488;", {})},
        {"no ingredients element", "<drink><name>Bad</name><directions/><glassType>5</glassType></drink>"},
        {"no name", "<drink><directions/><glassType>5</glassType><ingredients/></drink>"},
        {"line without type", "<drink><name>Bad</name><directions/><glassType>5</glassType><ingredients>"
                              "<ingredient><amount/><noAlcohol/><substitute/></ingredient></ingredients></drink>"},
    };
    const QString before = snapshot();
    for (const Case& c : cases) {
        EXPECT_THROW(import(Document({good, c.drink})), RuntimeError) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

TEST_F(ImportTest, AFailureWhileStoringLeavesNothingOfTheDocument) {
    // The next ingredient would get an ID past 32 bits, which recipe lines cannot hold.
    ExecuteSQL("UPDATE Ingredients SET ID = 2147483647 WHERE Ingredient = 'Celery'");
    const QString before = snapshot();
    // Fine needs only Gin, so it is written first; Brand New then fails on its ID. The unchanged
    // snapshot and the missing FINE show the whole document was undone.
    EXPECT_THROW(import(Document({DrinkXml("Fine", {{"1 oz", "Gin", "N", ""}}),
                                  DrinkXml("Breaks", {{"1 oz", "Brand New", "N", ""}})})),
                 RuntimeError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(FindDrinkID("FINE"), -1);
}

TEST_F(ImportTest, WhatTheSubmissionWritesIsReadBack) {
    // Built by the writer the submission uses: see SubmitTests. Here the reader
    // takes back the references of every byte class.
    import(Document({DrinkXml("Caf&#233; &#150; Cr&#232;me", {{"1&#47;2 oz", "Cr&#232;me De Cassis", "N", ""}}, "23",
                              "&lt;b&gt; &amp; &#9;\"q\"")}));
    const qint32 id = FindDrinkID(QString::fromUtf8("CAFÉ – CRÈME"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(DecodeText(value("SELECT Description FROM Drinks WHERE ID=?", {id})), "<b> & \t\"q\"");
    // Exactly one row means the imported name matched the existing ingredient instead of adding
    // another.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ingredients WHERE Ingredient=?", {QString::fromUtf8("Crème De Cassis")}), 1);
}

TEST_F(ImportTest, DestroyFileOverwritesInWholeBlocksAndDeletes) {
    // A second link to the file keeps what was last written to it.
    struct Case { qint64 size, blocks; } cases[] = {{0, 1}, {4095, 1}, {4096, 2}, {5000, 2}};
    for (const Case& c : cases) {
        const QString path = home() + "/victim", witness = home() + "/witness";
        // A leftover witness from the previous case would make link fail.
        QFile::remove(witness);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(c.size, 's'));
        }
        // The hard link keeps the data reachable after DestroyFile removes the path, so the
        // overwritten bytes can be read back.
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(witness).constData()), 0);
        DestroyFile(path);
        EXPECT_FALSE(QFileInfo::exists(path)) << c.size;
        QFile w(witness);
        ASSERT_TRUE(w.open(QIODevice::ReadOnly));
        EXPECT_EQ(w.readAll(), QByteArray(c.blocks * 4096, ' ')) << c.size;
    }
    // A missing file is made, overwritten and deleted.
    DestroyFile(home() + "/missing");
    EXPECT_FALSE(QFileInfo::exists(home() + "/missing"));
}

// An ingredient at 40,000 tests that existing IDs past 16 bits are referred to correctly and that
// new IDs continue from the highest one, giving 40,001.
TEST_F(ImportTest, IngredientIdsBeyondSixteenBitsAreUsedAndNumbered) {
    ExecuteSQL("INSERT INTO Ingredients (ID, Ingredient) VALUES (40000, 'Far Bitters')");
    import(Document({DrinkXml("Far Away", {{"1 dash", "Far Bitters", "N", ""}, {"2 oz", "New Rum", "N", ""}})}));
    const qint32 drink = FindDrinkID("FAR AWAY");
    ASSERT_GT(drink, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DrinkInfo WHERE DrinkID = ? AND IngID = 40000", {drink}), 1);
    // A new ingredient follows the highest number.
    EXPECT_EQ(FindIngredientID("New Rum"), 40001);
}
