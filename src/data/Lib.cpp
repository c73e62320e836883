/*
 * Text helpers and value conversions for stored drink data. Encoding rotates each character's
 * code-page value through a table built once per direction. The C-conversions send every input
 * through toNumber, so Null, booleans, numbers and numeric text convert alike before rounding and
 * range checks.
 */
#include "Lib.h"

#include "CodePage.h"
#include "RuntimeError.h"

#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr int kMaxTextLength = 32767;  // the character counter is 16 bits

// Every UTF-16 unit shifted through the code page, one table per direction,
// built once: a table look-up per character instead of two code-page
// look-ups and the wrap, which was most of decoding a long drink list.
const std::array<char16_t, 65536>& shiftTable(int shift) {
    const auto build = [](int by) {
        std::array<char16_t, 65536> t{};
        for (size_t u = 0; u < t.size(); ++u) {
            int code = CodePage::ansiCode(QChar(char16_t(u))) + by;
            // Codes wrap within 1..255: 200 + 77 = 277 becomes 22, and decoding 22 - 77 = -55
            // gives 200 again.
            if (code > 255) code -= 255;
            if (code < 1) code += 255;
            t[u] = CodePage::ansiChar(code).unicode();
        }
        return t;
    };
    // Both tables are built on the first call, whichever direction is asked; any shift other than
    // EncodingShift gets the decode table.
    static const auto encode = build(EncodingShift);
    static const auto decode = build(-EncodingShift);
    return shift == EncodingShift ? encode : decode;
}

// Built straight into one string: a builder part per character cost ten times
// as much on large drink lists, for the same result.
QString rotate(const QVariant& source, int shift) {
    if (source.isNull()) return QString();
    const QString text = source.toString();
    if (text.size() > kMaxTextLength) throw RuntimeError(Err::Overflow);
    const std::array<char16_t, 65536>& table = shiftTable(shift);
    // Left uninitialised because the loop writes every unit; the result has the source's length.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (const QChar c : text) *dst++ = table[c.unicode()];
    return out;
}

double toNumber(const QVariant& v) {
    if (v.isNull()) throw RuntimeError(Err::InvalidUseOfNull);
    switch (v.typeId()) {
    // True counts as -1 and False as 0 in every conversion below.
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    default: break;
    }
    // Text is trimmed, then "True" or "False" in any case is accepted, then a number in the C
    // locale's form.
    const QString s = v.toString().trimmed();
    if (s.compare("True", Qt::CaseInsensitive) == 0) return -1.0;
    if (s.compare("False", Qt::CaseInsensitive) == 0) return 0.0;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) throw RuntimeError(Err::TypeMismatch);
    return d;
}

// Rounds half to even, as the runtime's integer conversions do.
double roundEven(double d) { return std::nearbyint(d); }
}  // namespace

QString EncodeText(const QVariant& source) { return rotate(source, EncodingShift); }
QString DecodeText(const QVariant& source) { return rotate(source, -EncodingShift); }

QString Trim(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

QString UCase(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const QString upper = QString(c).toUpper();
        if (upper.size() == 1 && CodePage::holds(upper)) c = upper.at(0);
    }
    return out;
}

QString ProperCase(const QString& text) {
    QString out = text;
    bool startOfWord = true;
    for (QChar& c : out) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            startOfWord = true;
            continue;
        }
        // Unlike UCase, this uses QChar's own case mapping with no code-page check: "old
        // FASHIONED" becomes "Old Fashioned".
        c = startOfWord ? c.toUpper() : c.toLower();
        startOfWord = false;
    }
    return out;
}

QString CStr(const QVariant& v) {
    if (v.isNull()) throw RuntimeError(Err::InvalidUseOfNull);
    // Booleans give "True" and "False" rather than QVariant's "true" and "false".
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? "True" : "False";
    return v.toString();
}

qint16 CInt(const QVariant& v) {
    // Rounding comes before the range check: 2.5 gives 2, 3.5 gives 4, and 32767.5 rounds to 32768
    // and overflows.
    const double d = roundEven(toNumber(v));
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        throw RuntimeError(Err::Overflow);
    return qint16(d);
}

qint32 CLng(const QVariant& v) {
    const double d = roundEven(toNumber(v));
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        throw RuntimeError(Err::Overflow);
    return qint32(d);
}

double CDbl(const QVariant& v) { return toNumber(v); }

// Any non-zero number is true, so "-1", "2" and "True" all give true; text that is no number
// throws.
bool CBool(const QVariant& v) { return toNumber(v) != 0.0; }
