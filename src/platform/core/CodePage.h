#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// The Western (Windows-1252) code page, in one place. Bytes with no assigned
// character map to the control character of the same number, so every byte
// 0-255 round-trips. Characters outside the page become '?'.
namespace CodePage {
int ansiCode(QChar c);           // 0..255
QChar ansiChar(int code);        // code 0..255
QByteArray fromUnicode(const QString& text);
// Whether every character of the text has a place in the page.
bool holds(const QString& text);
QString toUnicode(const QByteArray& bytes);
}  // namespace CodePage
