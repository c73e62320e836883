/*
 * A fixed table of units, each with a factor per ounce. ConvertVolume checks the amount, divides
 * it by the source factor, multiplies by the target factor, rounds to three decimals with
 * RoundToPlaces and formats the shortest text. When both units are flagged whole, the arithmetic
 * runs in float and prints 7 significant digits; otherwise it runs in double and prints 15.
 */
#include "VolumeUnits.h"

#include "DecimalRounding.h"

#include <charconv>
#include <string>

namespace {
// The whole string must be consumed; from_chars also refuses a leading sign or blanks and reports
// out-of-range input.
std::optional<float> readFloat(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// General format drops trailing zeros, so 2.5 prints as "2.5".
QString shortest(double value, int significantDigits) {
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    if (ec != std::errc()) return QString();
    return QString::fromLatin1(buffer, ptr - buffer);
}

// 1234 becomes "1234e-3", which readFloat reads as the float nearest to 1.234.
QString thousandths(qint64 count) { return QString::number(count) + QStringLiteral("e-3"); }
}  // namespace

const QList<VolumeUnit>& VolumeUnits() {
    static const QList<VolumeUnit> units = {
        {QStringLiteral("Dash"), 32, true},
        {QStringLiteral("Splash"), 16, true},
        {QStringLiteral("Teaspoon"), 6, true},
        {QStringLiteral("Tablespoon"), 2, true},
        {QStringLiteral("Ounce"), 1, true},
        {QStringLiteral("Pony"), 1, true},
        {QStringLiteral("Jigger"), 2.0 / 3.0, false},
        {QStringLiteral("Miniature"), 0.5, false},
        {QStringLiteral("Cup"), 0.125, false},
        {QStringLiteral("Half Pint"), 0.125, false},
        {QStringLiteral("Split"), 0.166666, false},  // as the chart has always had it, not 1/6
        {QStringLiteral("Wineglass"), 0.25, false},
        {QStringLiteral("Pint"), 0.0625, false},
        {QStringLiteral("English Fifth"), 0.0390625, false},
        {QStringLiteral("Fifth"), 0.03937, false},
        {QStringLiteral("Quart"), 0.03125, false},
        {QStringLiteral("Tenth"), 1 / 12.7, false},  // 12.7 oz, as the measurement chart says
        {QStringLiteral("Gallon"), 0.0078125, false},
        {QStringLiteral("Liter"), 0.0295857988165, false},
        {QStringLiteral("Deciliter"), 0.295857988165, false},
        {QStringLiteral("Centiliter"), 2.95857988165, false},
        {QStringLiteral("Milliliter"), 29.5857988165, false},
    };
    // Built once; a unit's place is what callers pass, e.g. place 4 is Ounce and place 21 is
    // Milliliter.
    return units;
}

bool IsAmountCharacter(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); }

std::optional<QString> ConvertVolume(const QString& amount, int from, int to) {
    const QList<VolumeUnit>& units = VolumeUnits();
    // A place outside the table gives nothing.
    if (from < 0 || from >= units.size() || to < 0 || to >= units.size()) return std::nullopt;
    for (QChar c : amount)
        if (!IsAmountCharacter(c)) return std::nullopt;
    // "1." and ".5" read; "." and "1.2.3" do not.
    const std::optional<float> read = readFloat(amount.toStdString());
    if (!read) return std::nullopt;
    const VolumeUnit& in = units.at(from);
    const VolumeUnit& out = units.at(to);

    // Example: 3 Tablespoon to Teaspoon is 3 / 2 = 1.5, times 6 is 9, a count of 9000, read back
    // as 9, shown as "9".
    if (in.whole && out.whole) {
        const float quotient = *read / float(in.factor);
        const float product = quotient * float(out.factor);
        const std::optional<qint64> count = RoundToPlaces(product, 3);
        if (!count) return std::nullopt;
        const std::optional<float> result = readFloat(thousandths(*count).toStdString());
        if (!result) return std::nullopt;
        return shortest(*result, 7);
    }
    // Example: 750 Milliliter to Ounce is 750 / 29.5857988165, times 1, which rounds to a count of
    // 25350 and shows as "25.35".
    const double quotient = double(*read) / in.factor;
    const double product = quotient * out.factor;
    const std::optional<qint64> count = RoundToPlaces(product, 3);
    if (!count) return std::nullopt;
    // The count is far below 2^53: the quotient is the double nearest to it.
    return shortest(double(*count) / 1000.0, 15);
}
