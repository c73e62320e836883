/*
 * Multiplies a double by 10^places exactly, using 128-bit integers. The value is split into a
 * whole 53-bit mantissa and a binary exponent, the mantissa is multiplied by the power of ten, and
 * the result is shifted by the exponent. On a right shift, the bits shifted out decide a
 * half-to-even rounding.
 */
#include "DecimalRounding.h"

#include <cmath>
#include <limits>

std::optional<qint64> RoundToPlaces(double value, int places) {
    // Up to 18 places keeps the scale below 2^60, so mantissa times scale fits in 128 bits.
    if (!std::isfinite(value) || places < 0 || places > 18) return std::nullopt;
    if (value == 0) return 0;

    // value = mantissa x 2^exponent with a whole 53-bit mantissa.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    exponent -= 53;

    unsigned __int128 scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const unsigned __int128 scaled = mantissa * scale;  // below 2^113

    constexpr auto limit = static_cast<unsigned __int128>(std::numeric_limits<qint64>::max());
    unsigned __int128 whole = 0;
    if (exponent >= 0) {
        // The shifted value must stay below 2^64; a nonzero result from shifting right by 64 -
        // exponent means bits would be lost.
        if (exponent > 64 || (scaled >> (64 - exponent)) != 0) return std::nullopt;
        whole = scaled << exponent;
    } else {
        const int shift = -exponent;
        // Far below one half: scaled < 2^113 <= 2^(shift - 1).
        if (shift > 114) return 0;
        whole = scaled >> shift;
        const unsigned __int128 rest = scaled - (whole << shift);
        // Example: 2.5 at no places has a mantissa of 5 x 2^50 and a shift of 51, so whole is 2
        // and the rest equals half; 2 is even, so the result is 2.
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    }
    if (whole > limit) return std::nullopt;
    const auto magnitude = static_cast<qint64>(whole);
    // The sign is applied after rounding the magnitude, so -2.5 gives -2 just as 2.5 gives 2.
    return value < 0 ? -magnitude : magnitude;
}
