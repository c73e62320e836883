/*
 * Scans a drink list once, recording for each capital letter where a run of entries starting with
 * it begins.
 */
#include "LetterIndex.h"

#include "CodePage.h"

LetterIndexArray LetterIndex{};

LetterIndexArray ComputeLetterIndex(const QStringList& entries) {
    LetterIndexArray index{};
    QChar previous;
    bool havePrevious = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        if (entry.isEmpty()) continue;
        const QChar first = entry.at(0);
        const int code = CodePage::ansiCode(first);
        // A letter that returns after other letters overwrites its earlier position; lower-case
        // first letters are skipped.
        if ((!havePrevious || first != previous) && code >= 65 && code <= 90) {
            previous = first;
            havePrevious = true;
            index[size_t(code - 64)] = qint32(i);
        }
    }
    return index;
}
