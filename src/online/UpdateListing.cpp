#include "UpdateListing.h"

#include "DrinkDocument.h"

#include <QLocale>
#include <QTime>
#include <QRegularExpression>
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

int fullYear(const QString& digits) {
    int year = digits.toInt();
    if (digits.size() == 2) year += year < 30 ? 2000 : 1900;
    return year;
}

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

std::optional<QDate> validDate(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid()) return std::nullopt;
    return d;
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

// Whether `locale` writes `date` as `text`.
bool writes(const QLocale& locale, const QDate& date, const QString& text) {
    for (const QString& format : shortFormats(locale))
        if (locale.toString(date, format) == text) return true;
    return false;
}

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

std::optional<QDate> ParseLastUpdate(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    if (const QRegularExpressionMatch m = yearFirst().match(text); m.hasMatch() && m.captured(5).isEmpty())
        return validDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (const QRegularExpressionMatch m = dotted().match(text); m.hasMatch() && m.captured(4).isEmpty())
        return validDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = slashed().match(text); m.hasMatch() && m.captured(4).isEmpty()) {
        const QString first = m.captured(1), second = m.captured(2);
        const int year = fullYear(m.captured(3));
        const std::optional<QDate> monthFirst = validDate(year, first.toInt(), second.toInt());
        const std::optional<QDate> dayFirst = validDate(year, second.toInt(), first.toInt());
        if (!monthFirst || !dayFirst || *monthFirst == *dayFirst) return monthFirst ? monthFirst : dayFirst;
        // "11/12/2026" is written so by either order: the earlier day loses nothing.
        if (!first.startsWith('0') && !second.startsWith('0') && first.size() == 2 && second.size() == 2)
            return qMin(*monthFirst, *dayFirst);
        // A locale that writes exactly this text one way only tells the order.
        const bool asMonthFirst = writes(locale, *monthFirst, text), asDayFirst = writes(locale, *dayFirst, text);
        if (asMonthFirst != asDayFirst) return asMonthFirst ? monthFirst : dayFirst;
        // Day-first locales pad to two digits; the month-first one does not.
        return first.startsWith('0') || second.startsWith('0') ? dayFirst : monthFirst;
    }
    if (const std::optional<QDateTime> dt = ParseReleaseDate(text, locale)) return dt->date();
    return std::nullopt;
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
