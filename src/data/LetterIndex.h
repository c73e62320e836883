#pragma once
#include <QStringList>
#include <array>

// Position of the first drink-list entry beginning with each capital letter:
// entries 1..26 for A..Z, 0 when none (and 0 is also the first position, so
// readers check the entry there). Entries 0 and 27 stay 0.
// 32-bit positions: a list of more than 32767 drinks must not overflow.
using LetterIndexArray = std::array<qint32, 28>;
extern LetterIndexArray LetterIndex;

LetterIndexArray ComputeLetterIndex(const QStringList& entries);
