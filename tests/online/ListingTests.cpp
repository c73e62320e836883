#include "DrinkDocument.h"
#include "RuntimeError.h"
#include "TestFixture.h"
#include "UpdateListing.h"

#include <QHash>
#include <QSet>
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

TEST(ListingTest, ADayAnEarlierReleaseWroteInAnyLocaleIsNeverReadLater) {
    // Days where the orders disagree (day and month both 12 or less), where
    // they cannot (day above 12), month ends, and years of one and two
    // digits, from the shipped drinks' day (no run completed before it) to
    // the last year two digits mean.
    QList<QDate> days;
    for (int year : {2003, 2009, 2010, 2012, 2026, 2029})
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 5, 10, 12, 13, 28, QDate(year, month, 1).daysInMonth()})
                if (QDate(year, month, day) >= ShippedDrinksDay()) days << QDate(year, month, day);
    ASSERT_EQ(ShippedDrinksDay(), QDate(2003, 6, 30));

    // Every locale writes every day in its short form, as the earlier release
    // did: with the year as the locale gives it, and with four digits.
    struct Written {
        QString text, writer;
        QDate day;
    };
    QList<Written> written;
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 300);
    for (const QLocale& locale : locales) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        QString fourDigits = format;
        if (!fourDigits.contains("yyyy")) fourDigits.replace("yy", "yyyy");
        for (const QDate& day : days)
            for (const QString& f : QSet<QString>{format, fourDigits}) written.append({locale.toString(day, f), locale.name(), day});
    }

    // No day is read later than it was written, and every one is read. The
    // reading takes no locale, so this holds under every reader's; that no
    // reader's default changes it is checked below.
    QHash<QString, QDate> readings;
    for (const Written& w : written) readings.insert(w.text, QDate());
    for (auto it = readings.begin(); it != readings.end(); ++it) *it = ParseLastUpdate(it.key()).value_or(QDate());
    QStringList wrong;
    for (const Written& w : written) {
        const QDate read = readings.value(w.text);
        if (!read.isValid() || read > w.day)
            wrong << QString("%1 wrote %2 as \"%3\", read %4").arg(w.writer, w.day.toString(Qt::ISODate), w.text,
                                                                  read.toString(Qt::ISODate));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " misread, such as " << wrong.mid(0, 10).join("\n").toStdString();

    // Every locale's texts of a few days read the same under every locale.
    QStringList texts;
    for (const Written& w : written)
        if (w.day == QDate(2026, 3, 5) || w.day == QDate(2012, 11, 10) || w.day == QDate(2029, 12, 31)) texts << w.text;
    texts.removeDuplicates();
    for (const QLocale& reader : locales) {
        QLocale::setDefault(reader);
        for (const QString& t : texts)
            if (ParseLastUpdate(t).value_or(QDate()) != readings.value(t))
                ADD_FAILURE() << t.toStdString() << " read otherwise under " << reader.name().toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

TEST(ListingTest, AStoredDayIsItsEarliestReading) {
    struct Case { QString text; QDate day; } cases[] = {
        // The program's own form, and its default.
        {"2026-03-05", {2026, 3, 5}}, {" 2026-12-11 ", {2026, 12, 11}}, {"6/30/03", {2003, 6, 30}},
        // en_US's 5 March read anywhere, and the same text of es_US's 3 May.
        {"3/5/2026", {2026, 3, 5}}, {"5/3/2026", {2026, 3, 5}},
        {"12/11/2026", {2026, 11, 12}}, {"07/01/2004", {2004, 1, 7}},
        {"13/03/2026", {2026, 3, 13}}, {"03/13/2026", {2026, 3, 13}},
        // A two-digit year can come first (yy/MM/dd), an unpadded number never is one.
        {"3/5/26", {2026, 3, 5}}, {"05/03/26", {2005, 3, 26}}, {"15.03.26 г.", {2015, 3, 26}},
        // Not before the shipped drinks' day: no run completed earlier.
        {"7/1/03", {2003, 7, 1}}, {"31/12/29", {2029, 12, 31}}, {"1/2/30", {}}, {"2003-06-29", {}},
        {"June 29, 2003", {}},
        // Separators, blanks and trailing dots of every kind.
        {"2026. 12. 11.", {2026, 12, 11}}, {"26. 3. 5.", {2026, 3, 5}}, {"5. 03. 26", {2026, 3, 5}},
        {"05/03 2026", {2026, 3, 5}}, {"15-3-2026", {2026, 3, 15}},
        // Digits of other scripts: Arabic-Indic with right-to-left marks, Devanagari, Myanmar, Adlam.
        {QString::fromUtf8("١٥\u200f/٣\u200f/٢٠٢٦"), {2026, 3, 15}},
        {QString::fromUtf8("१५/३/२०२६"), {2026, 3, 15}},
        {QString::fromUtf8("၁၅-၀၃-၂၀၂၆"), {2026, 3, 15}},
        {QString::fromUtf8("\U0001E951\U0001E955/\U0001E953/\U0001E952\U0001E950\U0001E952\U0001E956"), {2026, 3, 15}},
        // English month names, as the C locale writes.
        {"15 Mar 2026", {2026, 3, 15}}, {"June 30, 2003", {2003, 6, 30}},
        // No reading is a day.
        {"someday", {}}, {"", {}}, {"2026-02-30", {}}, {"31.02.2026", {}}, {"13/13/2026", {}}, {"1/2/3", {}},
        {"123/4/2026", {}}, {"1/2/20266", {}}, {"March 5/3/2026", {}}, {"5 x 3 x 2026", {}}, {"1/2/3/2026", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLastUpdate(c.text).value_or(QDate()).toString(Qt::ISODate), c.day.toString(Qt::ISODate)) << c.text.toStdString();
    // What this version stores, and sends.
    EXPECT_EQ(StoredDateText({2026, 3, 5}), "2026-03-05");
    EXPECT_EQ(ExchangeDateText({2026, 3, 5}), "3/5/2026");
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
