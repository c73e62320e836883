#pragma once
#include <QString>
#include <QVariant>

// Stored-text encoding of drink names, directions and amounts: a rotation of
// the Windows-1252 codes 1..255 by EncodingShift. Null gives "".
constexpr int EncodingShift = 77;
QString EncodeText(const QVariant& source);
QString DecodeText(const QVariant& source);

// Leading and trailing blanks removed; tabs and line breaks are kept.
QString Trim(const QString& text);
// Upper case within the Western code page: a character whose upper case
// lies outside it (or is two letters, as for "ß") stays as it is, so every
// name typed can be stored and found again.
QString UCase(const QString& text);

// First letter of every word upper case, the rest lower; words are separated
// by blanks, tabs and line breaks.
QString ProperCase(const QString& text);

// Value conversions as the program's procedures make them: Null raises
// "Invalid use of Null", a value that does not fit raises Overflow, text
// that is not a number raises "Type mismatch".
QString CStr(const QVariant& v);
qint16 CInt(const QVariant& v);
qint32 CLng(const QVariant& v);
double CDbl(const QVariant& v);
bool CBool(const QVariant& v);
