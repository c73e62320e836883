#include "UpdateListing.h"

#include "DrinkDocument.h"

#include <QLocale>
#include <QRegularExpression>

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
}  // namespace

std::optional<QDate> ParseDateText(const QString& text) {
    static const QRegularExpression monthDayYear(QStringLiteral(R"(^\s*(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})\s*$)"));
    const QRegularExpressionMatch m = monthDayYear.match(text);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
        const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
        if (d.isValid()) return d;
    }
    const QLocale locale = QLocale::system();
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    for (const QString& format : {fourDigitYears(shortFormat), shortFormat}) {
        const QDate d = locale.toDate(text.trimmed(), format);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString ShortDateText(const QDate& date) {
    const QLocale locale = QLocale::system();
    return locale.toString(date, fourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
}

bool IsPlainFileName(const QString& file) {
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return false;
    for (QChar c : file)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() == 0) return false;
    return true;
}
