// Incremental search in the drink list.
#include "LetterIndex.h"
#include "Lib.h"
#include "ListBox.h"
#include "frmMain.h"

#include <QLineEdit>
#include "ui_frmMain.h"

#include <algorithm>

namespace {
// The entries that begin with `text` apart from case and accents lie
// together in a sorted list: only those can match, so a sorted list is
// searched by halves and every other entry is passed over unread.
std::pair<qsizetype, qsizetype> candidateRange(const QStringList& entries, bool inOrder, const QString& folded) {
    if (!inOrder) return {0, entries.size()};
    const auto lo = std::partition_point(entries.begin(), entries.end(),
                                         [&](const QString& e) { return ComparePrefixNoCase(e, folded) < 0; });
    const auto hi =
        std::partition_point(lo, entries.end(), [&](const QString& e) { return ComparePrefixNoCase(e, folded) == 0; });
    return {lo - entries.begin(), hi - entries.begin()};
}
}  // namespace

void frmMain::txtSearch_KeyUp(int KeyCode, int Shift) {
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    const QString text = ui->txtSearch->text();
    const qsizetype n = Trim(text).size();
    qsizetype start = 0;
    if (n > 0) {
        const QChar first = text.at(0).toUpper();
        if (first >= 'A' && first <= 'Z') start = LetterIndex[size_t(first.unicode() - 'A' + 1)];
    }
    ListBox* list = lstDrinks();
    const QStringList entries = list->items();
    // Compared as the user would: the entry's first n characters and the whole
    // text, both upper-cased.
    const QString wanted = text.toUpper();
    const auto [lo, hi] = candidateRange(entries, list->isInOrder(), wanted);
    for (qsizetype i = std::max(start, lo); i < hi; ++i) {
        const QString& entry = entries.at(i);
        if (ComparePrefixNoCase(entry, wanted) != 0) continue;
        if (QStringView(entry).left(n).toString().toUpper() == wanted) {
            list->setListIndex(int(i));
            return;
        }
    }
}
