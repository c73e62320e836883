#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Binds the windows of the libraries a test program links to the main
// window's menu items; each test program defines it.
void RegisterTestWindows();

// Each test gets its own program folder and settings store, scripted message
// boxes, common dialog and modal windows (no test ever waits on a real
// dialog; a modal window or a question box a test did not answer fails it,
// and so does an answer queued for a window or box that never showed), and (with
// openDatabase) the small fixture database opened as the program's
// connection.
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

// The ID of a stored drink by its decoded name, -1 when missing.
qint32 DrinkIdOf(const QString& name);
// Sets an ingredient's stock / non-alcohol flags directly.
void SetIngredientFlags(const QString& ingredient, bool inStock, bool nonAlcoholic);

// Readable failure output for Qt texts.
#include <QStringList>
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
