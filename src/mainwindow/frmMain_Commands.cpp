// The main window's commands and its shut-down.
#include "DBLib.h"
#include "Drinks.h"
#include "HashTable.h"
#include "HelpViewer.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "ModuleRegistry.h"
#include "Modal.h"
#include "MsgBox.h"
#include "StatusBar.h"
#include "frmMain.h"
#include "ui_frmMain.h"
#include "frmPLeaseWaitDialog.h"
#include "frmSplash.h"

#include <QProgressBar>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

void frmMain::mnuAdd_Click() {
    // Until the dialog is part of the program there is nothing to wait for.
    if (!hasWindow(&Ui::frmMain::mnuAdd)) return;
    ProgressBar1()->setVisible(true);
    StatusBar1()->setPanelText(1, QStringLiteral("Loading Please Wait....."));
    openWindow(&Ui::frmMain::mnuAdd);
    lstDrinks()->viewport()->update();
}

// A drink opens for editing only when the selection is not blank and an opener is bound;
// lstDrinks_Click afterwards re-reads the selected drink so the recipe shown matches the database.
void frmMain::mnuModifyDrink_Click() {
    ProgressBar1()->setVisible(true);
    if (!Trim(lstDrinks()->Text()).isEmpty() && hasWindow(&Ui::frmMain::mnuModifyDrink)) {
        StatusBar1()->setPanelText(1, QStringLiteral("Loading Please Wait....."));
        openWindow(&Ui::frmMain::mnuModifyDrink);
    }
    lstDrinks_Click();
    ProgressBar1()->setVisible(false);
}

// The drink goes from the database before its list row is removed, so a failing delete leaves the
// list unchanged.
void frmMain::mnuDelete_Click() {
    const QString name = lstDrinks()->Text();
    if (Trim(name).isEmpty()) return;
    if (MsgBox("Are you sure you want to permanately delete this drink?", vbYesNo, "Delete Confirmation") != vbYes)
        return;
    DeleteDrink(name);
    lstDrinks()->RemoveItem(lstDrinks()->ListIndex());
    // Positions after the entry moved up: keep the search's start points right.
    BuildLetterIndex();
}

void frmMain::mnuAddShoppingList_Click() {
    AddMissingToShoppingList(lstDrinks()->Text());
}

void frmMain::mnuMarkAsFavorite_Click() {
    const QString name = lstDrinks()->Text();
    if (name.isEmpty()) return;
    SetFavorite(name, true);
    ui->mnuRemoveFromFavorites->setVisible(true);
    ui->mnuMarkAsFavorite->setVisible(false);
}

// Under the Favorites view the drink leaves the list as well, and the letter index is rebuilt for
// the rows that moved up.
void frmMain::mnuRemoveFromFavorites_Click() {
    const QString name = lstDrinks()->Text();
    if (name.isEmpty()) return;
    SetFavorite(name, false);
    if (ui->mnuView_ShowFavorites->isChecked()) {
        lstDrinks()->RemoveItem(lstDrinks()->ListIndex());
        BuildLetterIndex();
    }
    ui->mnuMarkAsFavorite->setVisible(true);
    ui->mnuRemoveFromFavorites->setVisible(false);
}

// Resets neverAsk before opening the window; the lstDrinks_Click that follows re-reads the drink,
// so Submit's visibility follows its stored submitted flag.
void frmMain::mnuSubmitDrink_Click() {
    if (Trim(lstDrinks()->Text()).isEmpty()) return;
    SetRegistryValue(SettingsKey(), "neverAsk", "0", REG_SZ);
    openWindow(&Ui::frmMain::mnuSubmitDrink);
    lstDrinks_Click();
}

void frmMain::mnuView_SaveDrinkListOnExit_Click() {
    QAction* item = ui->mnuView_SaveDrinkListOnExit;
    // connectHandlers undoes the action's own toggle, so isChecked still holds the state before
    // this click.
    const bool check = !item->isChecked();
    // The tick shows what the next start will do: it moves only once stored.
    if (!SetRegistryValue(SettingsKey(), "saveDrinkListInExit", check ? "1" : "0", REG_SZ)) {
        const QString why = RegistryWriteFailure();
        MsgBox(QStringLiteral("The setting could not be saved: %1 cannot be written%2.")
                   .arg(QDir::toNativeSeparators(RegistryKeyFile(SettingsKey())), why.isEmpty() ? QString() : " (" + why + ")"));
        return;
    }
    item->setChecked(check);
}

void frmMain::mnuContent_Click() {
    if (!ShowHelpContents(this, HelpFile()))
        MsgBox("The help file " + HelpFile() + " could not be opened.", vbOKOnly);
}

void frmMain::mnuResetDatabase_Click() { ResetDatabase(); }

void frmMain::mnuExit_Click() { UnloadForms(); }

void frmMain::Form_QueryUnload(bool& Cancel) {
    // mnuExit is disabled while a list view loads, so a close asked for then is refused and
    // reported.
    if (!ui->mnuExit->isEnabled()) {
        Cancel = true;
        MsgBox("Please wait for processing to complete and try again", vbOKOnly, "Can not exit at this time");
    }
}

void frmMain::Form_Unload() { UnloadForms(); }

// Unloads the loaded windows from last to first. If a window stays loaded, the count is unchanged
// and the walk stops: for 3 windows, if the one at index 2 refuses, none of the others are
// unloaded.
void frmMain::UnloadForms() {
    int n = Forms::count();
    while (n >= 1) {
        Forms::Unload(Forms::loaded().at(n - 1));
        if (Forms::count() == n) break;  // that window stayed loaded
        n = n - 1;
    }
}

void frmMain::ShowPleaseWaitDialog() {
    ShowModal(Forms::get<frmPLeaseWaitDialog>());
}

void frmMain::ShowUpdateWindow() { openWindow(&Ui::frmMain::mnuUpdateDatabase); }

// Draws random IDs from 0 to the drink count inclusive, seeded from the clock. Repeats are
// skipped, so the filter has at most 2300 distinct IDs, joined by OR. With 2 drinks, the loop ends
// once 0, 1 and 2 have all been drawn, giving for example " ID = 2 OR ID = 0 OR ID = 1".
QString frmMain::BuildRandomDrinkFilter() {
    const qint64 drinks = qint64(CountRecords("Drinks", ""));
    QRandomGenerator random{quint32(QDateTime::currentMSecsSinceEpoch())};
    HashTable seen;
    seen.SetSize(2300);
    QString filter;
    for (int i = 0; i < 2300 && seen.count() <= drinks; ++i) {
        const QString id = QString::number(random.bounded(drinks + 1));
        if (seen.Exists(id)) continue;
        seen.Add(id, QString());
        filter += (filter.isEmpty() ? QStringLiteral(" ID = ") : QStringLiteral(" OR ID = ")) + id;
    }
    return filter;
}

void frmMain::EmptyProcedure() {}
