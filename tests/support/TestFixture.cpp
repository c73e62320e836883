#include "TestFixture.h"

#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lookups.h"
#include "CommonDialog.h"
#include "Modal.h"
#include "MsgBox.h"
#include "Printer.h"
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
    MsgBoxScript::install();
    CommonDialogScript::install();
    ModalScript::install();
    PrinterScript::install();
    DrinkDatabase.reset();
}

QStringList UnmetScripts() {
    QStringList out;
    for (const QString& w : ModalScript::unanswered()) out << "modal window opened without a scripted answer: " + w;
    for (const QString& w : ModalScript::unused()) out << "scripted modal window that never opened: " + w;
    for (const ShownMsgBox& b : MsgBoxScript::unanswered()) out << "message box asked without a scripted answer: " + b.prompt;
    for (const QString& e : MsgBoxScript::unexpectedErrors())
        out << "error reported by a handler's guard, not expected (MsgBoxScript::expectError): " + e;
    for (const QString& u : MsgBoxScript::unused()) out << "scripted message box that never showed: " + u;
    for (const QString& k : CommonDialogScript::unanswered())
        out << k + " dialog shown without a scripted answer (CommonDialogScript::queueCancel() scripts a cancel)";
    for (const QString& u : CommonDialogScript::unused()) out << "scripted common dialog answer that no dialog took: " + u;
    return out;
}

void PourwiseTest::TearDown() {
    const QStringList unmet = UnmetScripts();
    EXPECT_TRUE(unmet.isEmpty()) << "\n- " << unmet.join("\n- ").toStdString();
    ModalScript::uninstall();
    PrinterScript::uninstall();
    CommonDialogScript::uninstall();
    MsgBoxScript::uninstall();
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
