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
    const QStringList unmet = UnmetScripts();
    EXPECT_TRUE(unmet.isEmpty()) << "\n- " << unmet.join("\n- ").toStdString();
    UninstallTestScripts();
    SetTickCountSource(nullptr);
    SetDoEventsObserver(nullptr);
    DrinkDatabase.reset();
}

void PourwiseTest::buildDatabase(const QString& seedDir) {
    BuildDrinkDatabase(seedDir, home() + "/Pourwise.dat", ProgramSettings::databasePassword());
}

void PourwiseTest::openDatabase(const QString& seedDir) {
    buildDatabase(seedDir);
    ConnectDatabase();
}

qint32 DrinkIdOf(const QString& name) { return FindDrinkID(name); }

void SetIngredientFlags(const QString& ingredient, bool inStock, bool nonAlcoholic) {
    ExecuteSQL("UPDATE Ingredients SET CurrentStock=?, NonAlcohol=? WHERE Ingredient=?",
               {inStock ? 1 : 0, nonAlcoholic ? 1 : 0, ingredient});
}

void NarrowRecipeLines() {
    DrinkDatabase->executeScript(R"(
CREATE TABLE DrinkInfoNarrow (
  DrinkID INTEGER,
  IngID INTEGER CHECK (IngID BETWEEN -32768 AND 32767),
  Amount TEXT);
INSERT INTO DrinkInfoNarrow (rowid, DrinkID, IngID, Amount) SELECT rowid, DrinkID, IngID, Amount FROM DrinkInfo;
DROP TABLE DrinkInfo;
ALTER TABLE DrinkInfoNarrow RENAME TO DrinkInfo;
CREATE INDEX DrinkInfoDrinkID ON DrinkInfo(DrinkID);)");
}
