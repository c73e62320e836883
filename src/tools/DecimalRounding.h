#pragma once
#include <QtGlobal>
#include <optional>

// value x 10^places to the nearest whole number, halves to the even
// neighbour, judged on the exact binary value (so 0.1875 is a true half at
// three places, while 2.0005, which a double holds slightly below, is not).
// Nothing for NaN, infinities and results outside 64 bits.
std::optional<qint64> RoundToPlaces(double value, int places);
