/*
 * Finds the chosen item from the shown text: the current index if its text still matches,
 * otherwise an exact, case-sensitive search.
 */
#include "ComboChoice.h"

#include <QComboBox>

int ChosenItem(const QComboBox* combo) {
    const QString shown = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == shown) return current;
    return combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
