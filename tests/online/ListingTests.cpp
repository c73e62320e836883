#include "DrinkDocument.h"
#include "RuntimeError.h"
#include "TestFixture.h"
#include "UpdateListing.h"

TEST(ListingTest, DateTexts) {
    struct Case { QString text; QDate date; } cases[] = {
        {"6/30/03", {2003, 6, 30}},  {"12/31/2003", {2003, 12, 31}}, {"1/2/99", {1999, 1, 2}},
        {" 01/02/29 ", {2029, 1, 2}}, {"2/30/2003", {}},               {"13/1/2003", {}},
        {"", {}},                     {"yesterday", {}},               {"6/30", {}},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> d = ParseDateText(c.text);
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.text.toStdString();
    }
    // What a completed run writes is read back as the same day.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(ParseDateText(ShortDateText(today)).value_or(QDate()), today) << ShortDateText(today).toStdString();
}

TEST(ListingTest, FileNamesThatStayInTheProgramFolder) {
    for (const char* ok : {"update1", "drinks-2003.06", "a b"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../Pourwise", "/etc/passwd", "sub/file", "..\\up", "c:file"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(ListingTest, ItemsInOrderWithTheirFirstTexts) {
    XmlDocument doc;
    doc.loadXml("<updates><u><date>7/1/03</date><file>a</file><count>12</count><file>ignored</file></u>"
                "<whatever><count>3</count><file>b</file><date>8/1/03</date></whatever></updates>");
    const QList<ListingItem> items = ReadUpdateListing(doc);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].file, "a");
    EXPECT_EQ(items[0].count, "12");
    EXPECT_EQ(items[1].date, "8/1/03");
    doc.loadXml("<updates><u><date>7/1/03</date><count>1</count></u></updates>");
    EXPECT_THROW(ReadUpdateListing(doc), RuntimeError);
}
