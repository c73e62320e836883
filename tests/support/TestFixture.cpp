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

void PourwiseTest::TearDown() {
    EXPECT_TRUE(ModalScript::unanswered().isEmpty())
        << "modal windows opened without a scripted answer: " << ModalScript::unanswered().join(", ").toStdString();
    EXPECT_EQ(ModalScript::pending(), 0) << "scripted modal windows that never opened";
    QStringList asked;
    for (const ShownMsgBox& b : MsgBoxScript::unanswered()) asked << b.prompt;
    EXPECT_TRUE(asked.isEmpty()) << "message boxes asked without a scripted answer: "
                                 << asked.join(" | ").toStdString();
    EXPECT_EQ(MsgBoxScript::pendingAnswers(), 0) << "scripted message box answers that no box took";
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
