#include "UpdateListing.h"

#include "AppInfo.h"
#include "DrinkDocument.h"

#include <QLocale>
#include <QTime>
#include <QRegularExpression>
#include <array>
#include <cmath>

QList<ListingItem> ReadUpdateListing(const XmlDocument& doc) {
    QList<ListingItem> items;
    for (int i = 1; i <= doc.itemCount(); ++i) {
        const XmlNode& item = doc.item(i);
        items.append({ChildText(item, "date"), ChildText(item, "file"), ChildText(item, "count")});
    }
    return items;
}

namespace {
QString fourDigitYears(QString format) {
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// Two-digit years 00-29 are 2000-2029, 30-99 1930-1999.
int fullYear(int year, qsizetype digits) { return digits == 2 ? year + (year < 30 ? 2000 : 1900) : year; }
int fullYear(const QString& digits) { return fullYear(digits.toInt(), digits.size()); }

// "10:30", "10:30:00", "10:30 AM", "10:30:00 pm"; the empty text is midnight.
std::optional<QTime> timeOfDay(const QString& text) {
    if (text.isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    if (!m.captured(4).isEmpty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (m.captured(4).toUpper() == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(hour, m.captured(2).toInt(), m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

// An English month name or its abbreviation of three letters or more.
int monthNumber(const QString& name) {
    if (name.size() < 3) return 0;
    const QLocale english = QLocale::c();
    for (int month = 1; month <= 12; ++month)
        if (english.monthName(month, QLocale::LongFormat).startsWith(name, Qt::CaseInsensitive)) return month;
    return 0;
}

std::optional<QDateTime> dateAndTime(int year, int month, int day, const QString& time) {
    const QDate date(year, month, day);
    const std::optional<QTime> t = timeOfDay(time);
    if (!date.isValid() || !t) return std::nullopt;
    return QDateTime(date, *t);
}

// The short date formats of `locale`, as written with two- and four-digit years.
QStringList shortFormats(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats{fourDigitYears(format)};
    if (formats[0] != format) formats << format;
    return formats;
}

std::optional<QDate> localeDate(const QString& text, const QLocale& locale) {
    for (const QString& format : shortFormats(locale)) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// A number of a date text, in whatever digits it was written.
struct DateNumber {
    int value = 0;
    int digits = 0;
};

// The three numbers of a text such as "3/5/26", "05.03.2026", "2026. 12. 11."
// or "5.03.26 г.": digits of any script, anything but letters between them,
// anything after the last. Nothing for any other text.
std::optional<std::array<DateNumber, 3>> threeNumbers(const QString& text) {
    std::array<DateNumber, 3> numbers;
    int count = 0;
    bool inNumber = false;
    for (const char32_t c : text.toUcs4()) {
        if (!QChar::isDigit(c)) {
            if (QChar::isLetter(c) && count < 3) return std::nullopt;
            inNumber = false;
            continue;
        }
        if (!inNumber) {
            if (count == 3) return std::nullopt;
            ++count;
            inNumber = true;
        }
        DateNumber& n = numbers[size_t(count - 1)];
        if (++n.digits > 4) return std::nullopt;
        n.value = n.value * 10 + QChar::digitValue(c);
    }
    if (count != 3) return std::nullopt;
    return numbers;
}

bool isYear(const DateNumber& n) { return n.digits == 2 || n.digits == 4; }
bool isMonthOrDay(const DateNumber& n) { return n.digits <= 2; }

// The three numbered forms, the same in every locale.
const QString Time = QStringLiteral(R"((?:\s+(\d{1,2}:\d{2}(?::\d{2})?(?:\s*[AaPp][Mm])?))?$)");
const QRegularExpression& slashed() {  // month/day/year or day/month/year
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})[/-](\d{1,2})[/-](\d{2}|\d{4}))") + Time);
    return re;
}
const QRegularExpression& dotted() {  // day.month.year
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4}))") + Time);
    return re;
}
const QRegularExpression& yearFirst() {  // year/month/day, year.month.day, year-month-day
    static const QRegularExpression re(QStringLiteral(R"(^(\d{4})([/.-])(\d{1,2})\2(\d{1,2}))") + Time);
    return re;
}
}  // namespace

std::optional<QDateTime> ParseReleaseDate(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    static const QRegularExpression nameDayYear(QStringLiteral(R"(^([A-Za-z]+)\.?\s+(\d{1,2}),?\s+(\d{4}))") + Time);
    static const QRegularExpression dayNameYear(QStringLiteral(R"(^(\d{1,2})\s+([A-Za-z]+)\.?,?\s+(\d{4}))") + Time);
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d{1,3})?)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));

    if (const QRegularExpressionMatch m = slashed().match(text); m.hasMatch())
        if (auto d = dateAndTime(fullYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4)))
            return d;
    // Dotted dates are day-first wherever they are written.
    if (const QRegularExpressionMatch m = dotted().match(text); m.hasMatch())
        return dateAndTime(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4));
    if (const QRegularExpressionMatch m = nameDayYear.match(text); m.hasMatch())
        return dateAndTime(m.captured(3).toInt(), monthNumber(m.captured(1)), m.captured(2).toInt(), m.captured(4));
    if (const QRegularExpressionMatch m = dayNameYear.match(text); m.hasMatch())
        return dateAndTime(m.captured(3).toInt(), monthNumber(m.captured(2)), m.captured(1).toInt(), m.captured(4));
    if (iso.match(text).hasMatch()) {
        QString isoText = text;
        if (isoText.size() > 10) isoText[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(isoText, Qt::ISODateWithMs);
        if (dt.isValid()) return dt.toLocalTime();
        return std::nullopt;
    }
    if (const QRegularExpressionMatch m = yearFirst().match(text); m.hasMatch())
        return dateAndTime(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5));
    if (const std::optional<QDate> d = localeDate(text, locale)) return QDateTime(*d, QTime(0, 0));
    return std::nullopt;
}

std::optional<QDate> ParseLastUpdate(const QString& raw) {
    const QString text = raw.trimmed();
    const QDate shipped = ShippedDrinksDay();
    const std::optional<std::array<DateNumber, 3>> numbers = threeNumbers(text);
    // "June 30, 2003", "30 Jun 2003": English month names, as the C locale writes.
    if (!numbers) {
        const std::optional<QDateTime> dt = ParseReleaseDate(text, QLocale::c());
        if (dt && dt->date() >= shipped) return dt->date();
        return std::nullopt;
    }
    // Every order a short date is written in; the earliest day it can mean
    // loses no update (one may come again, its drinks then skipped by name).
    // No run completed before the shipped drinks' day, so no earlier day was
    // ever stored. The program's own "2026-03-05" has one reading only.
    const auto [a, b, c] = *numbers;
    std::optional<QDate> earliest;
    auto consider = [&](const DateNumber& year, const DateNumber& month, const DateNumber& day) {
        if (!isYear(year) || !isMonthOrDay(month) || !isMonthOrDay(day)) return;
        const QDate d(fullYear(year.value, year.digits), month.value, day.value);
        if (d.isValid() && d >= shipped && (!earliest || d < *earliest)) earliest = d;
    };
    consider(c, a, b);  // month-day-year
    consider(c, b, a);  // day-month-year
    consider(a, b, c);  // year-month-day
    return earliest;
}

QDate ShippedDrinksDay() {
    static const QDate day = ParseReleaseDate(AppInfo::comments()).value_or(QDateTime()).date();
    return day;
}

QString StoredDateText(const QDate& date) { return date.toString(Qt::ISODate); }

QString ExchangeDateText(const QDate& date) { return QLocale::c().toString(date, QStringLiteral("M/d/yyyy")); }

std::optional<QString> CountText(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    // Digits with separators of either kind and an exponent: a number,
    // whether or not it fits. Words ("many", "NaN", "inf") are not.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(?=[.,]?\d)[\d.,' \x{a0}\x{202f}]*(?:[eE][+-]?\d+)?$)"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    for (const QLocale& l : {locale, QLocale::c()}) {
        bool ok = false;
        const double count = l.toDouble(text, &ok);
        // Beyond 15 digits a double shows no plain decimal text.
        if (ok && std::isfinite(count) && std::fabs(count) < 1e15) return QString::number(count, 'g', 15);
    }
    return text;
}

bool IsPlainFileName(const QString& file) {
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return false;
    for (QChar c : file)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() == 0) return false;
    return true;
}
