#pragma once
#include <QString>
#include <QStringList>

// custom.dat: the slide show's picture list in the program folder, one entry
// a line in Windows-1252. Read by the delimited-field rule: a field ends at a
// comma or a line end, leading blanks are skipped, a quoted field runs to the
// next quote (quotes dropped; a doubled quote inside stands for one), empty
// fields are skipped.
QString CustomDatPath();
QStringList ParseCustomDat(const QByteArray& bytes);
// Throws RuntimeError 53 when the file is missing and another error when it
// cannot be read or is larger than CustomDatMaxBytes.
constexpr qint64 CustomDatMaxBytes = 1024 * 1024;
QStringList ReadCustomDat(const QString& path);
// Whether custom.dat's code page can hold the entry.
bool CustomDatHolds(const QString& entry);
// Writes the entries, each followed by CR LF, in quotes when the reading
// rule would change them otherwise; throws when an entry does not fit the
// code page, the list would be larger than the reader accepts, or the file
// cannot be written (the previous file is then kept).
void WriteCustomDat(const QString& path, const QStringList& entries);
// The main window's form of an entry: one that begins exactly with
// "\Images\" gets the program folder in front of it.
QString SlideShowEntry(const QString& entry);
// custom.dat of the program folder, each entry in the main window's form.
QStringList ReadSlideShowList();
