#pragma once
#include "OlderLayouts.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Binds the windows of the libraries a test program links to the main
// window's menu items; each test program defines it.
void RegisterTestWindows();

// Each test gets its own program folder and settings store, scripted message
// boxes, common dialog and modal windows, and (with openDatabase) the small
// fixture database opened as the program's connection. No test ever waits on
// a real dialog, and a script cannot hide a fault: a test fails
// - on a modal window, question box or common dialog it did not answer
//   (ModalScript::queue, MsgBoxScript::queueAnswer, CommonDialogScript::queue...;
//   a cancelled file, colour or printer dialog is CommonDialogScript::queueCancel()),
// - on an error a handler's guard reported that it did not expect
//   (MsgBoxScript::expectError("text of the report") before the handler runs),
// - on any answer or expected error it queued that went unused; the failure
//   names each by the file and line that queued it.
class PourwiseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the fixture database into the program folder (once per test).
    void buildDatabase(const QString& seedDir = QStringLiteral(POURWISE_TEST_SEED));
    void openDatabase(const QString& seedDir = QStringLiteral(POURWISE_TEST_SEED));
    QString home() const { return home_->path(); }
    QString configHome() const { return config_->path(); }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> config_;
};

// What the scripts above found unmet so far, each named; a test ends with none.
QStringList UnmetScripts();
// The test program's main provides these with its scripts: a program
// without windows (CoreTestMain.cpp) has none to install and none unmet.
void InstallTestScripts();
void UninstallTestScripts();

// The ID of a stored drink by its decoded name, -1 when missing.
qint32 DrinkIdOf(const QString& name);
// Sets an ingredient's stock / non-alcohol flags directly.
void SetIngredientFlags(const QString& ingredient, bool inStock, bool nonAlcoholic);
// A computed view's stored answer ("CurrentStock", "NonAlcoholic",
// "CurrentStockNonAlcoholic"), written directly: drinks added to it, all
// taken out of it, the view marked valid, and the IDs it holds (in order).
void StoreInView(const QString& view, const QList<qint32>& drinkIds);
void ClearView(const QString& view);
void MarkViewValid(const QString& view);
QStringList ViewAnswer(const QString& view);
// The code a view's answer is stored under.
int ViewCodeOf(const QString& view);
// Which of the three views is valid, a digit each ("101"): CurrentStock,
// NonAlcoholic, CurrentStockNonAlcoholic.
QString ViewValidity();

// Readable failure output for Qt texts.
#include <QStringList>
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
