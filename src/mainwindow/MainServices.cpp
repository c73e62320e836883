/*
 * Shared helpers for the main window and the other windows: locking menus during a list load,
 * rebuilding the letter index, copying a list into a combo, checking an ingredient entry, a busy
 * pause, an internet check and picture loading. Functions that reach the main window go through
 * MainForm() and do nothing, or use an empty list, when it returns null. DisableMainMenus and
 * EnableMainMenus toggle the same fixed set of items, so one undoes the other.
 */
#include "MainServices.h"

#include "LetterIndex.h"
#include "Lib.h"
#include "ListBox.h"
#include "MsgBox.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "TickCount.h"
#include "UrlReader.h"
#include "frmMain.h"
#include "ui_frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>

namespace {
// The commands a list load locks, in this order.
namespace m = Ui;
const frmMain::MenuItem kLockedItems[] = {
    &m::frmMain::mnuPrint, &m::frmMain::mnuExit, &m::frmMain::mnuAdd, &m::frmMain::mnuDelete, &m::frmMain::mnuModifyDrink,
    &m::frmMain::mnuAddShoppingList, &m::frmMain::mnuMarkAsFavorite, &m::frmMain::mnuRemoveFromFavorites,
    &m::frmMain::mnuSubmitDrink, &m::frmMain::mnuFind, &m::frmMain::mnuEditStock, &m::frmMain::mnuShoppingList,
    &m::frmMain::mnuColor, &m::frmMain::mnuView_ShowAllDrinks, &m::frmMain::mnuView_ShowFavorites,
    &m::frmMain::mnuView_SearchDrinksAvailableWithCurrentStock, &m::frmMain::mnuView_SearchAllNonAlcoholicDrinks,
    &m::frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock, &m::frmMain::mnuUpdateDatabase,
    &m::frmMain::mnusubs, &m::frmMain::mnuTips};

void setLocked(bool enabled) {
    frmMain* main = MainForm();
    if (!main) return;
    // Each entry is a pointer to a member of the controls struct, resolved on the current window
    // at each call.
    for (frmMain::MenuItem item : kLockedItems) (main->controls().*item)->setEnabled(enabled);
}
}  // namespace

void BuildLetterIndex() {
    frmMain* main = MainForm();
    LetterIndex = ComputeLetterIndex(main ? main->lstDrinks()->items() : QStringList());
}

void DisableMainMenus() { setLocked(false); }
void EnableMainMenus() { setLocked(true); }

qint32 CopyListToCombo(ListBox* SourceList, QComboBox* TargetCombo) {
    const QStringList items = SourceList->items();
    // Items are copied in full; nothing is cut at a buffer's length.
    if (TargetCombo->property("sortedCombo").toBool()) {
        for (const QString& t : items) {
            // After the last item that does not sort after it, as a sorted list places it.
            int lo = 0, hi = TargetCombo->count();
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (LessNoCase(t, TargetCombo->itemText(mid)))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            TargetCombo->insertItem(lo, t);
        }
    } else {
        TargetCombo->addItems(items);
    }
    // The total count, including items the combo held before the copy.
    return TargetCombo->count();
}

bool CheckIngredientEntered(QComboBox* IngredientCombo, QLineEdit* AmountBox) {
    if (!Trim(AmountBox->text()).isEmpty() && Trim(IngredientCombo->currentText()).isEmpty()) {
        MsgBox("Please Enter Ingredient", vbOKCancel, "Ingredient");
        IngredientCombo->setFocus();
        return false;
    }
    return true;
}

void Pause(qint32 Seconds) {
    // Widened first so the product cannot overflow: 3,000,000 seconds gives 3,000,000,000 ms,
    // above the qint32 limit, and throws Overflow.
    const qint64 ms = qint64(Seconds) * 1000;
    if (ms > std::numeric_limits<qint32>::max() || ms < std::numeric_limits<qint32>::min())
        throw RuntimeError(Err::Overflow);
    const quint32 start = GetTickCount();
    for (;;) {
        // Unsigned difference: a tick count that wraps still moves on.
        if (qint64(quint32(GetTickCount() - start)) > ms) return;
        // Events are handled on each pass; a negative Seconds returns before any pass, and zero
        // waits until the tick count moves.
        DoEvents();
    }
}

bool CheckInternet(const std::function<bool()>& waiting) {
    try {
        // The page answers "0"; a few bytes tell.
        return UrlReader::readBytes(ProgramSettings::exchangeBaseUrl() + "/SD/CheckInternet.asp", 60, 16, waiting) == "0";
    } catch (...) {
        // Any exception from the read counts as no connection.
        return false;
    }
}

QPixmap LoadPictureFile(const QString& path) {
    // Checked before the reader opens the path, so a non-regular file is never read.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QPixmap();
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
