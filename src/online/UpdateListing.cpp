#include "UpdateListing.h"

#include "DrinkDocument.h"

#include <QLocale>
#include <QTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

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

std::optional<QDate> localeDate(const QString& text, const QLocale& locale, bool fourDigitYearsOnly) {
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats{fourDigitYears(shortFormat)};
    if (!fourDigitYearsOnly && formats[0] != shortFormat) formats << shortFormat;
    for (const QString& format : formats) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}
}  // namespace

std::optional<QDateTime> ParseReleaseDate(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    static const QString time = QStringLiteral(R"((?:\s+(\d{1,2}:\d{2}(?::\d{2})?(?:\s*[AaPp][Mm])?))?$)");
    static const QRegularExpression monthDayYear(QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4}))") + time);
    static const QRegularExpression nameDayYear(QStringLiteral(R"(^([A-Za-z]+)\.?\s+(\d{1,2}),?\s+(\d{4}))") + time);
    static const QRegularExpression dayNameYear(QStringLiteral(R"(^(\d{1,2})\s+([A-Za-z]+)\.?,?\s+(\d{4}))") + time);
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d{1,3})?)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));

    if (const QRegularExpressionMatch m = monthDayYear.match(text); m.hasMatch())
        if (auto d = dateAndTime(fullYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4)))
            return d;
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
    if (const std::optional<QDate> d = localeDate(text, locale, false)) return QDateTime(*d, QTime(0, 0));
    return std::nullopt;
}

std::optional<QDate> ParseLastUpdate(const QString& raw, const QLocale& locale) {
    const QString text = raw.trimmed();
    // Written with four-digit years; a two-digit year is an earlier run's
    // month-first text, which the short format might misread.
    static const QRegularExpression fourDigits(QStringLiteral(R"(\d{4})"));
    if (fourDigits.match(text).hasMatch())
        if (const std::optional<QDate> d = localeDate(text, locale, true)) return d;
    if (const std::optional<QDateTime> dt = ParseReleaseDate(text, locale)) return dt->date();
    return std::nullopt;
}

QString ShortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, fourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
}

std::optional<double> ParseCount(const QString& text) {
    bool ok = false;
    const double count = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(count) || std::fabs(count) > std::numeric_limits<qint32>::max()) return std::nullopt;
    return count;
}

bool IsPlainFileName(const QString& file) {
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return false;
    for (QChar c : file)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() == 0) return false;
    return true;
}
