#include "DrinkDocument.h"
#include "RuntimeError.h"
#include "TestFixture.h"
#include "UpdateListing.h"

#include <QTimeZone>

TEST(ListingTest, ReleaseDates) {
    struct Case { QString text; QDateTime when; } cases[] = {
        {"6/30/03", {{2003, 6, 30}, {0, 0}}},
        {"12/31/2003", {{2003, 12, 31}, {0, 0}}},
        {"1/2/99", {{1999, 1, 2}, {0, 0}}},
        {" 01/02/29 ", {{2029, 1, 2}, {0, 0}}},
        {"1/5/2024 10:30:00 AM", {{2024, 1, 5}, {10, 30}}},
        {"1/5/2024 12:05 am", {{2024, 1, 5}, {0, 5}}},
        {"1/5/2024 12:05 PM", {{2024, 1, 5}, {12, 5}}},
        {"1/5/2024 22:15", {{2024, 1, 5}, {22, 15}}},
        // Dotted dates are day-first, year-first ones year/month/day.
        {"02.03.2024", {{2024, 3, 2}, {0, 0}}},
        {"13.03.2024", {{2024, 3, 13}, {0, 0}}},
        {"2.3.24 10:30", {{2024, 3, 2}, {10, 30}}},
        {"2024/03/05", {{2024, 3, 5}, {0, 0}}},
        {"2024.3.5", {{2024, 3, 5}, {0, 0}}},
        {"2024-01-05", {{2024, 1, 5}, {0, 0}}},
        {"2024-01-05T10:30:00", {{2024, 1, 5}, {10, 30}}},
        {"2024-01-05 10:30", {{2024, 1, 5}, {10, 30}}},
        {"June 30, 2003", {{2003, 6, 30}, {0, 0}}},
        {"Jun 30 2003 5:00 PM", {{2003, 6, 30}, {17, 0}}},
        {"30 june 2003", {{2003, 6, 30}, {0, 0}}},
        {"Sept 1, 2003", {{2003, 9, 1}, {0, 0}}},
        // No date: the run stops on these.
        {"2/30/2003", {}}, {"13/13/2003", {}}, {"", {}}, {"yesterday", {}}, {"6/30", {}}, {"03.13.2024", {}},
        {"1/5/2024 13:00 PM", {}}, {"1/5/2024 10:61", {}}, {"Ju 30, 2003", {}}, {"Smarch 30, 2003", {}},
        {"2024-13-05", {}}, {"2024-01-05T25:00", {}},
    };
    // The same in every locale.
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"})
        for (const Case& c : cases)
            EXPECT_EQ(ParseReleaseDate(c.text, QLocale(name)).value_or(QDateTime()), c.when) << name << " " << c.text.toStdString();
    // An ISO date-time with a zone is compared in local time.
    EXPECT_EQ(ParseReleaseDate("2024-01-05T10:30:00Z").value_or(QDateTime()),
              QDateTime(QDate(2024, 1, 5), QTime(10, 30), QTimeZone::utc()).toLocalTime());
}

TEST(ListingTest, LastUpdateMeansOneDayInEveryLocale) {
    const char* locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"};
    // Days of 12 and less, where day-first and month-first disagree, and days above 12.
    const QDate days[] = {{2026, 3, 5}, {2026, 5, 12}, {2026, 1, 6}, {2026, 12, 1}, {2026, 12, 15}, {2026, 6, 30}};
    for (const QDate& d : days) {
        // What this version stores, and sends.
        EXPECT_EQ(StoredDateText(d), d.toString("yyyy-MM-dd"));
        EXPECT_EQ(ExchangeDateText(d), QString("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()));
        for (const char* reader : locales) {
            EXPECT_EQ(ParseLastUpdate(StoredDateText(d), QLocale(reader)).value_or(QDate()), d) << reader;
            // What earlier versions wrote: the writer's short date, with a
            // four-digit year or as the locale gives it.
            for (const char* writer : locales) {
                const QLocale w(writer);
                const QString format = w.dateFormat(QLocale::ShortFormat);
                QString fourDigits = format;
                if (!fourDigits.contains("yyyy")) fourDigits.replace("yy", "yyyy");
                for (const QString& text : {w.toString(d, fourDigits), w.toString(d, format)})
                    EXPECT_EQ(ParseLastUpdate(text, QLocale(reader)).value_or(QDate()), d)
                        << writer << " wrote " << text.toStdString() << ", read under " << reader;
            }
        }
    }
    // Where the form cannot tell, the earlier day: nothing is lost.
    struct Case { QString text; QDate day; } cases[] = {
        {"11/12/2026", {2026, 11, 12}}, {"12/11/2026", {2026, 11, 12}}, {"10/12/2026", {2026, 10, 12}},
        {"6/30/03", {2003, 6, 30}}, {"7/1/03", {2003, 7, 1}}, {"07/01/2003", {2003, 1, 7}},
        {"June 30, 2003", {2003, 6, 30}}, {" 2026-03-05 ", {2026, 3, 5}},
        {"someday", {}}, {"", {}}, {"2026-02-30", {}}, {"31.02.2026", {}}, {"13/13/2026", {}},
    };
    for (const char* reader : locales)
        for (const Case& c : cases)
            EXPECT_EQ(ParseLastUpdate(c.text, QLocale(reader)).value_or(QDate()), c.day) << reader << " " << c.text.toStdString();
}

TEST(ListingTest, CountsAreShownAsListedWhenTheyDoNotFit) {
    const QString digits400(400, '9');
    struct Case { QString text; const char* locale; std::optional<QString> shown; } cases[] = {
        {"12", "en_US", "12"}, {" 3 ", "en_US", "3"}, {"1.5", "en_US", "1.5"}, {"2147483648", "en_US", "2147483648"},
        {"1e10", "en_US", "10000000000"}, {"1,000", "en_US", "1000"}, {"3,5", "de_DE", "3.5"},
        {"1e20", "en_US", "1e20"}, {digits400, "en_US", digits400}, {"1e400", "de_DE", "1e400"},
        // No number at all: the run says so.
        {"NaN", "en_US", {}}, {"inf", "en_US", {}}, {"-inf", "en_US", {}}, {"many", "en_US", {}}, {"", "en_US", {}},
        {",", "en_US", {}}, {"e5", "en_US", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CountText(c.text, QLocale(c.locale)), c.shown) << c.text.toStdString();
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
