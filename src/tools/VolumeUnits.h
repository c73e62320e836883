#pragma once
#include <QList>
#include <QString>
#include <optional>

// A unit of the conversion calculator: how many of it make one ounce.
struct VolumeUnit {
    QString name;
    double factor;
    bool whole;  // a whole-number factor: conversions between two such units run in single precision
};

// The units in the order of the calculator's lists; a unit is found by its
// place, never by its name.
const QList<VolumeUnit>& VolumeUnits();

// A character an amount may hold: a digit or the decimal point.
bool IsAmountCharacter(QChar c);

// The amount converted between the units at the two places (from 0), as
// shown: rounded to three decimals, halves to even, without trailing zeros.
// Nothing when the amount does not read as a number or a place is unknown.
std::optional<QString> ConvertVolume(const QString& amount, int from, int to);
