#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// Four-decimal fixed point: a signed count of ten-thousandths.
using Fixed = qint64;
constexpr Fixed FixedOne = 10000;

// A whole number as typed: blanks around it, an optional sign, digits with
// at most one decimal point; a fraction rounds to the nearest whole number,
// halves to the even one (1.5 and 2.5 both give 2). Nothing for any other
// text and for numbers outside 32 bits.
std::optional<qint32> ReadWholeNumber(const QString& text);

struct BloodAlcohol {
    enum Status { Ok, ZeroWeight, Overflow };
    Status status = Ok;
    Fixed level = 0;
};

// The estimated level for a weight in pounds, a number of drinks and the
// hours since the first one. The formula rounds to four decimals at fixed
// steps; those roundings are part of the figure users know.
BloodAlcohol BloodAlcoholLevel(qint32 weight, qint32 drinks, qint32 hours, bool male);

// At most four decimals, no trailing zeros, "0." before a fraction.
QString FixedText(Fixed value);

// The expected effect of a level (sober below 0.02).
QString BloodAlcoholEffect(Fixed level);
