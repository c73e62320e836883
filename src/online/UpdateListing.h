#pragma once
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QList>
#include <QString>
#include <optional>

class XmlDocument;

// One item of the server's update listing, its texts as listed.
struct ListingItem {
    QString date, file, count;
};

// The items of a loaded listing, in document order; an item without a
// `date`, `file` or `count` element fails the read.
QList<ListingItem> ReadUpdateListing(const XmlDocument& doc);

// A release date of the listing, as the system's date conversion takes it:
// month/day/year with a two- or four-digit year ("6/30/03", "12/31/2003";
// two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999) and an optional
// time of day ("10:30", "10:30:00 AM"); ISO 8601 dates and date-times;
// English month names ("June 30, 2003", "30 Jun 2003"), with an optional time
// of day; or `locale`'s short date format. Nothing when it is no date.
std::optional<QDateTime> ParseReleaseDate(const QString& text, const QLocale& locale = QLocale::system());
// The stored "lastUpdate": read in `locale`'s short date format with a
// four-digit year, as ShortDateText writes it, else as a release date (the
// month-first texts of earlier runs and the program's default).
std::optional<QDate> ParseLastUpdate(const QString& text, const QLocale& locale = QLocale::system());
// `locale`'s short date format, with the year in four digits.
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale::system());
// A listed `count`: a finite number no larger than a grid cell shows as a
// plain count. Nothing when it does not convert.
std::optional<double> ParseCount(const QString& text);

// Whether a listed `file` may name a file of the program folder: not empty,
// no path separator or drive colon, not "." or "..".
bool IsPlainFileName(const QString& file);
