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

// A release date of the listing, as the system's date conversion takes it,
// the same way in every locale: month/day/year with a two- or four-digit
// year ("6/30/03", "12/31/2003"; two-digit years 00-29 are 2000-2029, 30-99
// are 1930-1999) and an optional time of day ("10:30", "10:30:00 AM");
// day.month.year ("02.03.2024" is 2 March); year/month/day; ISO 8601 dates
// and date-times; English month names ("June 30, 2003", "30 Jun 2003"), with
// an optional time of day; else `locale`'s short date format. Nothing when it
// is no date.
std::optional<QDateTime> ParseReleaseDate(const QString& text, const QLocale& locale = QLocale());

// The stored "lastUpdate" means one day in every locale: it is kept as
// year-month-day (StoredDateText). Earlier versions wrote the short date of
// whatever locale they ran in, in its digits, and the reader cannot know
// which: a text of three numbers is read in every order a short date takes
// (month-day-year, day-month-year, year-month-day; years of two or four
// digits, 00-29 being 2000-2029) and means the earliest of them that is a
// date on or after ShippedDrinksDay(), so that no update after it is missed.
// Texts with English month names ("June 30, 2003") are read too. Nothing
// when no reading is such a date.
std::optional<QDate> ParseLastUpdate(const QString& text);
// The day of the drinks that ship (the version comment, "6/30/03"): where a
// run starts when no completed one is known.
QDate ShippedDrinksDay();
// "2026-03-05": how a completed update's day is stored.
QString StoredDateText(const QDate& date);
// "3/5/2026": the day as the exchange reads it in the listing request,
// month first with a four-digit year, as the program's default date is.
QString ExchangeDateText(const QDate& date);

// What the grid shows for a listed `count`: a number as its plain decimal
// text ("1,000" and "3,5" read in `locale` too); a number too large to show
// so ("1e20", 400 digits) as listed, since the count is only shown. Nothing
// when the text is no number at all.
std::optional<QString> CountText(const QString& text, const QLocale& locale = QLocale());

// Whether a listed `file` may name a file of the program folder: not empty,
// no path separator or drive colon, not "." or "..".
bool IsPlainFileName(const QString& file);
