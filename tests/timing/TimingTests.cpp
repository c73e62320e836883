#include "DBLib.h"
#include "Form1.h"
#include "Lookups.h"
#include "ListBox.h"
#include "MsgBox.h"
#include "TestFixture.h"
#include "TickCount.h"

#include <QPushButton>

// The clock moves on by a fixed step at every reading, so each timing is
// known in advance.
class TimingTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
        form = new Form1();
    }
    void TearDown() override {
        Forms::remove(form);
        delete form;
        PourwiseTest::TearDown();
    }
    void tickBy(quint32 step, quint32 start = 0) {
        SetTickCountSource([now = start, step]() mutable { return now += step; });
    }
    ListBox* List1() { return form->findChild<ListBox*>("List1"); }
    static QStringList prompts() {
        QStringList out;
        for (const ShownMsgBox& box : MsgBoxScript::shown()) out << box.prompt + "|" + box.title;
        return out;
    }

    Form1* form = nullptr;
};

TEST_F(TimingTest, HashTableTestAddsOneLinePerIngredientInMillisecondsPerLookUp) {
    const qint64 ingredients = CountRecords("Ingredients", "");
    ASSERT_GT(ingredients, 1);
    tickBy(1000);  // 1000 ticks over 2000 look-ups
    form->HashTablePerformanceTest();
    EXPECT_EQ(List1()->items(), QStringList(int(ingredients), "0.5"));
    EXPECT_TRUE(MsgBoxScript::shown().isEmpty());
}

TEST_F(TimingTest, ClickShowsMillisecondsPerQueryThenTotalSeconds) {
    const auto before = DrinkDatabase;
    // Start just below the counter's wrap: the elapsed time is still right.
    tickBy(1500, 0xFFFFFFFFu - 2000);
    form->findChild<QPushButton*>("Command1")->click();
    // Per query one step over 2000 queries; in all, three steps.
    EXPECT_EQ(prompts(), QStringList({"0.75|Pourwise", "4.5|Pourwise"}));
    EXPECT_NE(DrinkDatabase, before);  // the database was opened anew
    EXPECT_TRUE(List1()->items().isEmpty());
}

TEST_F(TimingTest, WithoutADatabaseTheClickReportsTheFailure) {
    QFile::remove(DrinkDatabasePath());
    MsgBoxScript::expectError("is missing");
    form->findChild<QPushButton*>("Command1")->click();
    ASSERT_EQ(MsgBoxScript::shown().size(), 1);
    EXPECT_TRUE(MsgBoxScript::shown().first().prompt.startsWith("Run-time error")) << MsgBoxScript::shown().first().prompt.toStdString();
}
