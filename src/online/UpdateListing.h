#pragma once
#include <QDate>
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

// A date text as the listing and the "lastUpdate" setting carry it: month/
// day/year with a two- or four-digit year ("6/30/03", "12/31/2003"; two-digit
// years 00-29 are 2000-2029, 30-99 are 1930-1999), or the system's short date
// format with a two- or four-digit year. Nothing when it is no date.
std::optional<QDate> ParseDateText(const QString& text);
// The system's short date format, with the year in four digits.
QString ShortDateText(const QDate& date);

// Whether a listed `file` may name a file of the program folder: not empty,
// no path separator or drive colon, not "." or "..".
bool IsPlainFileName(const QString& file);
