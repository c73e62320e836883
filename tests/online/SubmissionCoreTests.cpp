/*
 * Checks two parts of the submission core against the test database. The first is that
 * MarkDrinkSubmitted sets the Submitted flag of just the drink given, does so harmlessly when
 * repeated and ignores an unknown ID. The second is which status lines IsSuccessStatus accepts.
 * Comparing the whole column, read in ID order, also catches a stray change to another row.
 */
#include "DBLib.h"
#include "Lib.h"
#include "Lookups.h"
#include "Submission.h"
#include "TestFixture.h"

namespace {
class SubmissionTest : public PourwiseTest {
protected:
    void SetUp() override {
        PourwiseTest::SetUp();
        openDatabase();
    }
    // Flags in ID order, the same order as the ID query in the test below, so index i in both
    // refers to the same drink.
    static QList<bool> submittedMarks() {
        QList<bool> marks;
        for (RecordsetPtr rs = OpenReadOnlyRecordset("SELECT Submitted FROM Drinks ORDER BY ID"); !rs->eof(); rs->moveNext())
            marks << CBool(rs->field(0));
        return marks;
    }
};
}  // namespace

TEST_F(SubmissionTest, MarksOnlyTheDrinkGiven) {
    const qint32 kir = DrinkIdOf("KIR");
    QList<bool> expected = submittedMarks();
    MarkDrinkSubmitted(kir);
    RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID FROM Drinks ORDER BY ID");
    for (int i = 0; !rs->eof(); rs->moveNext(), ++i)
        if (CLng(rs->field(0)) == kir) expected[i] = true;
    EXPECT_EQ(submittedMarks(), expected);
    MarkDrinkSubmitted(kir);  // again: no change
    MarkDrinkSubmitted(-1);   // gone: nothing
    EXPECT_EQ(submittedMarks(), expected);
}

// The cases show that a 2xx code must be exactly three digits after an uppercase "HTTP/" version.
// A doubled space before the code is still accepted.
TEST(SubmissionStatus, OnlyASuccessStatusCounts) {
    struct Case { QByteArray line; bool success; } cases[] = {
        {"HTTP/1.0 200 OK", true}, {"HTTP/1.1 201 Created", true}, {"HTTP/1.0 204", true}, {"HTTP/1.1 299 Fine", true},
        {"HTTP/1.0 500 Internal Server Error", false}, {"HTTP/1.0 302 Found", false}, {"HTTP/1.0 404 Not Found", false},
        {"HTTP/1.0 2000 OK", false}, {"HTTP/1.0 20 OK", false}, {"http/1.0 200 OK", false}, {"200 OK", false},
        {"", false}, {"HTTP/1.0  200 OK", true}, {"SSH-2.0-OpenSSH", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSuccessStatus(c.line), c.success) << c.line.toStdString();
}
