#include "CodePage.h"

#include <array>

namespace {
// 0x80..0x9F; unassigned positions hold their own code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

namespace CodePage {

// Every UTF-16 unit to its byte, built once: decoding long drink lists
// spent a fifth of its time scanning the special characters.
static const std::array<unsigned char, 65536>& reverseTable() {
    static const auto table = [] {
        std::array<unsigned char, 65536> t{};
        t.fill('?');
        for (int b = 0; b < 256; ++b) t[(b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b] = static_cast<unsigned char>(b);
        return t;
    }();
    return table;
}

int ansiCode(QChar c) { return reverseTable()[c.unicode()]; }

QChar ansiChar(int code) {
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

bool holds(const QString& text) {
    for (QChar c : text)
        if (ansiChar(ansiCode(c)) != c) return false;
    return true;
}

QByteArray fromUnicode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(char(ansiCode(c)));
    return out;
}

QString toUnicode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out.append(ansiChar(static_cast<unsigned char>(b)));
    return out;
}

}  // namespace CodePage
