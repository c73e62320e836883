#include "DrinkDocument.h"
#include "RuntimeError.h"
#include "TestFixture.h"
#include "UpdateListing.h"

#include <QTimeZone>

TEST(ListingTest, ReleaseDates) {
    const QLocale us("en_US");
    struct Case { QString text; QDateTime when; } cases[] = {
        {"6/30/03", {{2003, 6, 30}, {0, 0}}},
        {"12/31/2003", {{2003, 12, 31}, {0, 0}}},
        {"1/2/99", {{1999, 1, 2}, {0, 0}}},
        {" 01/02/29 ", {{2029, 1, 2}, {0, 0}}},
        {"1/5/2024 10:30:00 AM", {{2024, 1, 5}, {10, 30}}},
        {"1/5/2024 12:05 am", {{2024, 1, 5}, {0, 5}}},
        {"1/5/2024 12:05 PM", {{2024, 1, 5}, {12, 5}}},
        {"1/5/2024 22:15", {{2024, 1, 5}, {22, 15}}},
        {"2024-01-05", {{2024, 1, 5}, {0, 0}}},
        {"2024-01-05T10:30:00", {{2024, 1, 5}, {10, 30}}},
        {"2024-01-05 10:30", {{2024, 1, 5}, {10, 30}}},
        {"June 30, 2003", {{2003, 6, 30}, {0, 0}}},
        {"Jun 30 2003 5:00 PM", {{2003, 6, 30}, {17, 0}}},
        {"30 june 2003", {{2003, 6, 30}, {0, 0}}},
        {"Sept 1, 2003", {{2003, 9, 1}, {0, 0}}},
        // No date: the run stops on these.
        {"2/30/2003", {}}, {"13/1/2003", {}}, {"", {}}, {"yesterday", {}}, {"6/30", {}},
        {"1/5/2024 13:00 PM", {}}, {"1/5/2024 10:61", {}}, {"Ju 30, 2003", {}}, {"Smarch 30, 2003", {}},
        {"2024-13-05", {}}, {"2024-01-05T25:00", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseReleaseDate(c.text, us).value_or(QDateTime()), c.when) << c.text.toStdString();
    // An ISO date-time with a zone is compared in local time.
    EXPECT_EQ(ParseReleaseDate("2024-01-05T10:30:00Z", us).value_or(QDateTime()),
              QDateTime(QDate(2024, 1, 5), QTime(10, 30), QTimeZone::utc()).toLocalTime());
}

TEST(ListingTest, LastUpdateReadsBackInTheFormatItWasWrittenIn) {
    // Days of 12 and less, where day-first and month-first disagree.
    const QDate days[] = {{2026, 5, 12}, {2026, 1, 6}, {2026, 12, 1}, QDate::currentDate()};
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"}) {
        const QLocale locale(name);
        for (const QDate& d : days) {
            const QString text = ShortDateText(d, locale);
            EXPECT_EQ(ParseLastUpdate(text, locale).value_or(QDate()), d) << name << " " << text.toStdString();
        }
        // The default and what earlier runs wrote, month first with a two-digit year.
        EXPECT_EQ(ParseLastUpdate("6/30/03", locale).value_or(QDate()), QDate(2003, 6, 30)) << name;
        EXPECT_EQ(ParseLastUpdate("7/1/03", locale).value_or(QDate()), QDate(2003, 7, 1)) << name;
        EXPECT_FALSE(ParseLastUpdate("someday", locale)) << name;
    }
    EXPECT_EQ(ShortDateText({2026, 5, 12}, QLocale("en_GB")), "12/05/2026");
    EXPECT_EQ(ShortDateText({2026, 5, 12}, QLocale("de_DE")), "12.05.2026");
    EXPECT_EQ(ShortDateText({2026, 5, 12}, QLocale("en_US")), "5/12/2026");
    // A newer update is offered in a day-first locale.
    const QDate last = *ParseLastUpdate("12/05/2026", QLocale("en_GB"));
    EXPECT_GT(*ParseReleaseDate("6/1/2026", QLocale("en_GB")), QDateTime(last, QTime(0, 0)));
}

TEST(ListingTest, Counts) {
    struct Case { QString text; std::optional<double> count; } cases[] = {
        {"12", 12}, {" 3 ", 3}, {"1.5", 1.5}, {"2147483647", 2147483647.0},
        {"NaN", {}}, {"nan", {}}, {"inf", {}}, {"-inf", {}}, {"1e308", {}}, {"1e400", {}}, {"2147483648", {}},
        {"many", {}}, {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCount(c.text), c.count) << c.text.toStdString();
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
