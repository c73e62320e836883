// Incremental search in the drink list.
#include "LetterIndex.h"
#include "ListBox.h"
#include "frmMain.h"

#include <QLineEdit>
#include "ui_frmMain.h"

void frmMain::txtSearch_KeyUp(int KeyCode, int Shift) {
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    const QString text = ui->txtSearch->text();
    const int n = int(text.trimmed().size());
    int start = 0;
    if (n > 0) {
        const QChar first = text.at(0).toUpper();
        if (first >= 'A' && first <= 'Z') start = LetterIndex[size_t(first.unicode() - 'A' + 1)];
    }
    ListBox* list = lstDrinks();
    const QStringList& entries = list->items();
    for (int i = start; i < entries.size(); ++i) {
        if (QString::localeAwareCompare(entries.at(i).left(n).toUpper(), text.toUpper()) == 0) {
            list->setListIndex(i);
            return;
        }
    }
}
