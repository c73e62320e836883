// The fixture every test program shares; it needs no widgets. The scripts
// of a program with windows come with its main (TestMain.cpp).
#include "TestFixture.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lookups.h"
#include "ProgramSettings.h"
#include "SeedDatabase.h"
#include "TickCount.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// Points the program folder and settings store at fresh temporary folders before
// ProgramSettings::reload, so the reload reads this test's own settings and not those of a test
// before it. DrinkDatabase is cleared last, so no connection from an earlier test is carried over.
void PourwiseTest::SetUp() {
    home_ = std::make_unique<QTemporaryDir>();
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("POURWISE_HOME", home_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    ProgramSettings::reload();
    InstallTestScripts();
    DrinkDatabase.reset();
}

void PourwiseTest::TearDown() {
    // Unmet scripts are read before the scripts are uninstalled. Each one is printed on its own
    // line after "- ", so a single failure lists all of them.
    const QStringList unmet = UnmetScripts();
    EXPECT_TRUE(unmet.isEmpty()) << "\n- " << unmet.join("\n- ").toStdString();
    UninstallTestScripts();
    // Both hooks go back to null, so a scripted clock or observer set by one test does not run in
    // the next.
    SetTickCountSource(nullptr);
    SetDoEventsObserver(nullptr);
    DrinkDatabase.reset();
}

void PourwiseTest::buildDatabase(const QString& seedDir) {
    // The file is always written as Pourwise.dat in this test's own program folder, locked with
    // the password from the reloaded settings.
    BuildDrinkDatabase(seedDir, home() + "/Pourwise.dat", ProgramSettings::databasePassword());
}

void PourwiseTest::openDatabase(const QString& seedDir) {
    // The database is rebuilt from the seed on every call before the program connects to it.
    buildDatabase(seedDir);
    ConnectDatabase();
}

qint32 DrinkIdOf(const QString& name) { return FindDrinkID(name); }

void SetIngredientFlags(const QString& ingredient, bool inStock, bool nonAlcoholic) {
    ExecuteSQL("UPDATE Ingredients SET CurrentStock=?, NonAlcohol=? WHERE Ingredient=?",
               {inStock ? 1 : 0, nonAlcoholic ? 1 : 0, ingredient});
}


int ViewCodeOf(const QString& view) {
    // An unknown name throws std::invalid_argument, so a misspelt view fails the test instead of
    // writing rows under some other code.
    if (view == "CurrentStock") return 2;
    if (view == "NonAlcoholic") return 3;
    if (view == "CurrentStockNonAlcoholic") return 4;
    throw std::invalid_argument("no such view: " + view.toStdString());
}

QString ViewValidity() {
    QString out;
    // Digits come in a fixed order. Example: only CurrentStock cached gives "100".
    for (const char* view : {"CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"})
        out += IsDrinkListCached(view) ? '1' : '0';
    return out;
}

void StoreInView(const QString& view, const QList<qint32>& drinkIds) {
    // ViewCodeOf runs once per ID, so an empty list writes nothing and never checks the view name.
    for (qint32 id : drinkIds)
        ExecuteSQL("INSERT OR IGNORE INTO CachedDrinks (ViewCode, DrinkID) VALUES (?, ?)", {ViewCodeOf(view), id});
}

void ClearView(const QString& view) { ExecuteSQL("DELETE FROM CachedDrinks WHERE ViewCode = ?", {ViewCodeOf(view)}); }

void MarkViewValid(const QString& view) {
    ExecuteSQL("INSERT OR IGNORE INTO CachedViews (ViewCode) VALUES (?)", {ViewCodeOf(view)});
}

QStringList ViewAnswer(const QString& view) {
    QStringList ids;
    // ORDER BY DrinkID returns the IDs in ascending numeric order. Each one is then converted to
    // text.
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT DrinkID FROM CachedDrinks WHERE ViewCode = ? ORDER BY DrinkID",
                                            {ViewCodeOf(view)});
    for (; !rs->eof(); rs->moveNext()) ids << rs->field(0).toString();
    return ids;
}

