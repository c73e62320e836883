/*
 * Keeps string parts in a list alongside a count that every mutator keeps equal to the list's
 * size. Parts are appended, replaced by index or removed from the end, and joined only when
 * toString or toDelimitedString is asked for. Out-of-range indexes give false or an empty string
 * rather than throwing.
 */
#include "StringBuilder.h"

#include "RuntimeError.h"

QStringList StringBuilder::Items() const {
    if (partCount > 32768) throw RuntimeError(Err::Overflow);
    return parts;
}

void StringBuilder::AppendElement(QString newStr) {
    parts.append(std::move(newStr));
    ++partCount;
}

bool StringBuilder::UpdateElement(qint32 elementId, const QString& newElementStr) {
    if (elementId < 0 || elementId >= partCount) return false;
    parts[elementId] = newElementStr;
    return true;
}

QString StringBuilder::GetElement(qint32 elementId) const {
    if (elementId < 0 || elementId >= partCount) return QString();
    return parts.at(elementId);
}

bool StringBuilder::removeLastElement() {
    if (partCount == 0) return false;
    parts.removeLast();
    --partCount;
    return true;
}

QString StringBuilder::toString() const { return parts.join(QString()); }

QString StringBuilder::toDelimitedString(const QString& Delimiter) const { return parts.join(Delimiter); }

void StringBuilder::Reset() {
    parts.clear();
    partCount = 0;
}

void StringBuilder::Class_Initialize() {
    // The constructor calls this; a new object has no parts, so Reset runs only when parts are
    // already held.
    if (partCount > 0) Reset();
}
