/*
 * Reads typed whole numbers and computes an estimated blood-alcohol level in Fixed
 * ten-thousandths. Each formula step goes through toFixed (RoundToPlaces at four places) or
 * multiply (an exact 128-bit product rounded back to four places), so every intermediate value is
 * rounded. Any overflow in these helpers throws Failure, and BloodAlcoholLevel turns it into a
 * status. FixedText and BloodAlcoholEffect then format and classify the Fixed result.
 */
#include "BloodAlcohol.h"

#include "DecimalRounding.h"

#include <QRegularExpression>
#include <limits>

namespace {
// Carries a status out of the nested helpers to the single catch in BloodAlcoholLevel.
struct Failure {
    BloodAlcohol::Status status;
};

Fixed toFixed(double value) {
    const std::optional<qint64> count = RoundToPlaces(value, 4);
    if (!count) throw Failure{BloodAlcohol::Overflow};
    return *count;
}

double toDouble(Fixed value) { return double(value) / double(FixedOne); }

// The exact product, rounded to four decimals, halves to even.
Fixed multiply(Fixed a, Fixed b) {
    // Two four-place counts multiply to eight places, and dividing by FixedOne returns to four:
    // 1.5 x 2.5 is 15000 x 25000 = 375000000, which gives whole 37500 (3.75) with rest 0.
    __int128 product = static_cast<__int128>(a) * b;
    const bool negative = product < 0;
    if (negative) product = -product;
    __int128 whole = product / FixedOne;
    const __int128 rest = product % FixedOne;
    // Rounds the magnitude half to even, so a negative product rounds the same way as its positive
    // twin.
    if (rest > FixedOne / 2 || (rest == FixedOne / 2 && (whole & 1) != 0)) ++whole;
    // The check comes before the cast, which could not hold a larger magnitude.
    if (whole > std::numeric_limits<qint64>::max()) throw Failure{BloodAlcohol::Overflow};
    return negative ? -static_cast<qint64>(whole) : static_cast<qint64>(whole);
}

Fixed times(Fixed a, qint64 n) {
    Fixed result = 0;
    if (__builtin_mul_overflow(a, n, &result)) throw Failure{BloodAlcohol::Overflow};
    return result;
}

Fixed minus(Fixed a, Fixed b) {
    Fixed result = 0;
    if (__builtin_sub_overflow(a, b, &result)) throw Failure{BloodAlcohol::Overflow};
    return result;
}
}  // namespace

std::optional<qint32> ReadWholeNumber(const QString& text) {
    // Groups are sign, whole digits and fraction digits; "5." reads as 5 with an empty fraction,
    // and "." alone matches but is turned away just below.
    static const QRegularExpression number(QStringLiteral("^ *([+-]?)([0-9]*)(?:\\.([0-9]*))? *$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString digits = m.captured(2);
    const QString fraction = m.captured(3);
    if (digits.isEmpty() && fraction.isEmpty()) return std::nullopt;

    qint64 whole = 0;
    for (QChar c : digits) {
        whole = whole * 10 + (c.unicode() - '0');
        // Stops at max + 1 so that "-2147483648" still reads, and stops early so a long run of
        // digits cannot overflow the 64-bit total.
        if (whole > qint64(std::numeric_limits<qint32>::max()) + 1) return std::nullopt;
    }
    if (!fraction.isEmpty()) {
        const int first = fraction.at(0).unicode() - '0';
        const bool beyondHalf = fraction.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // "2.5" stays 2 because 2 is even, "3.5" becomes 4 and "2.51" becomes 3; the sign is
        // applied only afterwards, so "-2.5" gives -2.
        if (first > 5 || (first == 5 && (beyondHalf || whole % 2 != 0))) ++whole;
    }
    if (m.captured(1) == QLatin1String("-")) whole = -whole;
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(whole);
}

BloodAlcohol BloodAlcoholLevel(qint32 weight, qint32 drinks, qint32 hours, bool male) {
    try {
        // Worked case: weight 160, male, 3 drinks, 1 hour. perDrink is 2.1, kilograms 72.5755,
        // water 42093.8, perGram 0.0006, inBlood 0.0005, factor 0.05, and the level is 0.105 -
        // 0.012 = 0.093.
        const Fixed perDrink = toFixed(double(drinks) * 0.7);
        const Fixed burnedOff = toFixed(double(hours) * 0.012);
        const Fixed ratio = male ? 5800 : 4900;
        const Fixed kilograms = toFixed(double(weight) / 2.2046);
        const Fixed water = times(multiply(kilograms, ratio), 1000);
        // Zero water comes from a weight of 0, since any whole weight of 1 or more leaves at least
        // 0.0001 after the roundings above.
        if (water == 0) return {BloodAlcohol::ZeroWeight, 0};
        const Fixed perGram = toFixed(23.36 / toDouble(water));
        const Fixed inBlood = toFixed(toDouble(perGram) * 0.806);
        const Fixed factor = times(inBlood, 100);
        // The result can be negative when the hours burn off more than the drinks give; the caller
        // decides how to show that.
        return {BloodAlcohol::Ok, minus(multiply(factor, perDrink), burnedOff)};
    } catch (const Failure& f) {
        return {f.status, 0};
    }
}

// 930 gives "0" and "0930", which trims to "0.093"; 10000 gives "1" and -2500 gives "-0.25".
QString FixedText(Fixed value) {
    const bool negative = value < 0;
    // Unsigned, so that the smallest count has a magnitude too.
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    QString text = QString::number(magnitude / FixedOne);
    QString decimals = QStringLiteral("%1").arg(magnitude % FixedOne, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    if (!decimals.isEmpty()) text += QLatin1Char('.') + decimals;
    return negative ? QLatin1Char('-') + text : text;
}

QString BloodAlcoholEffect(Fixed level) {
    // 0.02 and 0.08 open their bands; the higher edges close theirs.
    if (level < 200) return QStringLiteral("You are completely sober");
    if (level < 800) return QStringLiteral("Slight mood changes");
    // Values are in ten-thousandths, so a level of exactly 800 (0.08) lands here and 1500 is the
    // last value in this band.
    if (level <= 1500) return QStringLiteral("Legally drunk, deterioration of reaction time and control.");
    if (level <= 2000)
        return QStringLiteral("Impaired balance, movement, and coordination. Difficulty standing, walking, talking.");
    if (level <= 3000) return QStringLiteral("Decreased pain and sensation. Erratic emotions.");
    if (level <= 4000) return QStringLiteral("Diminished reflexes. Semi-consciousness. ");
    if (level <= 5000) return QStringLiteral("Loss of consciousness. Very limited reflexes. Anesthetic effects. ");
    return QStringLiteral("Death from respiratory arrest");
}
