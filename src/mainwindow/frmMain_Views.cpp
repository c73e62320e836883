// The five views of the drink list.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "StatusBar.h"
#include "TickCount.h"
#include "frmMain.h"
#include "ui_frmMain.h"
#include "frmSplash.h"

#include <QLocale>
#include <QProgressBar>

namespace {
const QString kSearching = QStringLiteral("Searching for possible drinks please wait.....");
const QString kLoadedIn = QStringLiteral("Drinks loaded in ");

// 2500 ms -> "2.5", 3000 -> "3", 40 -> "0.04", in the user's number format.
QString formatSeconds(quint32 ms) {
    const QLocale locale = QLocale::system();
    QString s = locale.toString(ms / 1000.0, 'f', 3);
    const QString point = locale.decimalPoint();
    if (s.contains(point)) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith(point)) s.chop(point.size());
    }
    return s;
}

int firstCount(const QString& sql) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    const int n = rs->eof() ? 0 : int(CLng(rs->field(0)));
    rs->close();
    return n;
}

void setMaximum(QProgressBar* bar, double expected, int margin) {
    const double max = expected + margin;
    bar->setMaximum(int(qMin<double>(max, std::numeric_limits<int>::max())));
}
}  // namespace

// Marks the load in progress, also when it stops with a failure.
template <class F>
void frmMain::runLoad(F body) {
    loading_ = true;
    try {
        body();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

QProgressBar* frmMain::progressTarget(bool outputToSplashScreen) const {
    if (outputToSplashScreen)
        if (auto* splash = Forms::find<frmSplash>()) return splash->ProgressBar1();
    return ProgressBar1();
}

void frmMain::beginLoad(int viewCode, bool disableMenus, bool searching) {
    startTime_ = GetTickCount();
    if (disableMenus) DisableMainMenus();
    SetRegistryValue(SettingsKey(), "saveDrinkListSelection", QString::number(viewCode), REG_SZ);
    ProgressBar1()->setVisible(true);
    ProgressBar1()->setMinimum(1);
    if (searching) StatusBar1()->setPanelText(1, kSearching);
    RestoreDrinkListSelection();
    lstDrinks()->Clear();
    rowCounter_ = 0;
}

void frmMain::endLoad(bool enableMenus, bool searching) {
    if (searching) StatusBar1()->setPanelText(1, QString());
    ProgressBar1()->setVisible(false);
    BuildLetterIndex();
    if (enableMenus) EnableMainMenus();
    StatusBar1()->setPanelText(1, kLoadedIn + formatSeconds(GetTickCount() - startTime_) + " Seconds");
}

void frmMain::countRow(bool outputToSplashScreen) {
    ++rowCounter_;
    if (rowCounter_ % 500 == 0) {
        progressTarget(outputToSplashScreen)->setValue(rowCounter_);
        if (batch_) batch_->suspend();
        DoEvents();
        if (batch_) batch_->resume();
    }
}

void frmMain::readNames(const QString& sql, bool outputToSplashScreen, bool yieldEvery500) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    ListBox* list = lstDrinks();
    for (; !rs->eof(); rs->moveNext()) {
        list->AddItem(DecodeText(rs->field(0)));
        if (yieldEvery500) {
            countRow(outputToSplashScreen);
        } else {
            ++rowCounter_;
            progressTarget(outputToSplashScreen)->setValue(rowCounter_);
        }
    }
    rs->close();
}

void frmMain::readCandidates(const QString& sql, bool (*test)(qint32), bool outputToSplashScreen) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    ListBox* list = lstDrinks();
    for (; !rs->eof(); rs->moveNext()) {
        if (test(CLng(rs->field("ID")))) list->AddItem(DecodeText(rs->field("Name")));
        countRow(outputToSplashScreen);
    }
    rs->close();
}

void frmMain::ShowAllDrinks(bool outputToSplashScreen) {
    runLoad([&] {
        beginLoad(1, true, false);
        setMaximum(progressTarget(outputToSplashScreen), CountRecords("Drinks", ""), 100);
        readNames(QStringLiteral("SELECT Name FROM Drinks"), outputToSplashScreen, true);
        endLoad(true, false);
    });
}

void frmMain::ShowFavorites(bool outputToSplashScreen) {
    runLoad([&] {
        beginLoad(5, false, false);
        setMaximum(progressTarget(outputToSplashScreen), CountRecords("Drinks", "Favorite"), 2);
        readNames(QStringLiteral("SELECT Name FROM Drinks WHERE Favorite=1"), outputToSplashScreen, false);
        endLoad(false, false);
    });
}

void frmMain::ShowCurrentStock(bool outputToSplashScreen) {
    runLoad([&] { ComputedView(2, outputToSplashScreen); });
}
void frmMain::ShowNonAlcoholic(bool outputToSplashScreen) {
    runLoad([&] { ComputedView(3, outputToSplashScreen); });
}
void frmMain::ShowCurrentStockNonAlcoholic(bool outputToSplashScreen) {
    runLoad([&] { ComputedView(4, outputToSplashScreen); });
}

void frmMain::ComputedView(int viewCode, bool outputToSplashScreen) {
    static const QString flags[] = {{}, {}, "CurrentStock", "NonAlcoholic", "CurrentStockNonAlcoholic"};
    const QString& flag = flags[viewCode];
    beginLoad(viewCode, true, true);
    QProgressBar* bar = progressTarget(outputToSplashScreen);

    if (IsDrinkListCached(flag)) {
        setMaximum(bar, CountRecords("Drinks", flag + "Known"), 100);
        readNames("SELECT Name FROM Drinks WHERE " + flag + "=1", outputToSplashScreen, true);
        endLoad(true, true);
        return;
    }

    const QString join = QStringLiteral(
        "SELECT Drinks.Name, Drinks.ID FROM (Drinks INNER JOIN DrinkInfo ON Drinks.ID = DrinkInfo.DrinkID) "
        "INNER JOIN Ingredients ON DrinkInfo.IngID = Ingredients.ID ");
    QString candidates;
    bool (*test)(qint32) = nullptr;
    if (viewCode == 2) {
        setMaximum(bar, CountRecords("Drinks", "CurrentStock"), 100);
        if (firstCount(QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1")) == 0) {
            MsgBox("You need at least one ingredient in the current stock list to use this feature", vbOKOnly,
                   "Stock List Is Empty");
            endLoad(true, true);
            return;
        }
        candidates = join + "WHERE (((Ingredients.CurrentStock)=1)) GROUP BY Drinks.Name, Drinks.ID";
        IngredientSet = BuildIngredientSet(true, false);
        test = IsDrinkInStock;
    } else if (viewCode == 3) {
        candidates = join + "GROUP BY Drinks.Name, Drinks.ID, Ingredients.NonAlcohol HAVING (((Ingredients.NonAlcohol)=1))";
        setMaximum(bar, CountRecords("Drinks", ""), 100);
        IngredientSet = BuildIngredientSet(false, false);
        test = IsDrinkNonAlcoholic;
    } else {
        if (firstCount(QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1 AND NonAlcohol = 1")) == 0) {
            MsgBox("You need at least one non-alcoholic ingredient in the current stock list to use this feature",
                   vbOKOnly, "Stock List Is Empty");
            endLoad(true, true);
            return;
        }
        if (IsDrinkListCached("NonAlcoholic")) {
            setMaximum(bar, CountRecords("Drinks", "NonAlcoholicKnown"), 100);
            candidates = QStringLiteral("SELECT Drinks.Name, Drinks.ID FROM Drinks WHERE NonAlcoholic = 1");
        } else {
            setMaximum(bar, CountRecords("Drinks", "CurrentStockNoAlcohol"), 100);
            candidates = join +
                         "GROUP BY Drinks.Name, Drinks.ID, Ingredients.NonAlcohol, Ingredients.CurrentStock HAVING "
                         "(((Ingredients.NonAlcohol)=1) AND ((Ingredients.CurrentStock)=1))";
        }
        IngredientSet = BuildIngredientSet(false, true);
        test = IsDrinkInStockNonAlcoholic;
    }
    {
        ReadBatch batch(DrinkDatabase);
        batch_ = &batch;
        try {
            readCandidates(candidates, test, outputToSplashScreen);
        } catch (...) {
            batch_ = nullptr;
            throw;
        }
        batch_ = nullptr;
    }
    CacheDrinkList(flag, lstDrinks()->items());
    endLoad(true, true);
}

void frmMain::LoadDrinks(bool outputToSplashScreen) {
    if (ui->mnuView_ShowAllDrinks->isChecked())
        ShowAllDrinks(outputToSplashScreen);
    else if (ui->mnuView_SearchAllNonAlcoholicDrinks->isChecked())
        ShowNonAlcoholic(outputToSplashScreen);
    else if (ui->mnuView_SearchDrinksAvailableWithCurrentStock->isChecked())
        ShowCurrentStock(outputToSplashScreen);
    else if (ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock->isChecked())
        ShowCurrentStockNonAlcoholic(outputToSplashScreen);
    else if (ui->mnuView_ShowFavorites->isChecked())
        ShowFavorites(outputToSplashScreen);
}

namespace {
// The steps every View item runs around its view. A failed load still shows
// the list again and never leaves the menus locked.
template <class F>
void viewHandler(frmMain& w, F view) {
    w.lstDrinks()->setVisible(false);
    try {
        view();
    } catch (...) {
        w.lstDrinks()->setVisible(true);
        w.ProgressBar1()->setVisible(false);
        EnableMainMenus();
        throw;
    }
    w.lstDrinks()->setVisible(true);
    w.TimerClearPerformance.start();
}
}  // namespace

void frmMain::mnuView_ShowAllDrinks_Click() { viewHandler(*this, [this] { ShowAllDrinks(false); }); }
void frmMain::mnuView_SearchDrinksAvailableWithCurrentStock_Click() {
    viewHandler(*this, [this] { ShowCurrentStock(false); });
}
void frmMain::mnuView_SearchAllNonAlcoholicDrinks_Click() { viewHandler(*this, [this] { ShowNonAlcoholic(false); }); }
void frmMain::mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click() {
    viewHandler(*this, [this] { ShowCurrentStockNonAlcoholic(false); });
}
void frmMain::mnuView_ShowFavorites_Click() { viewHandler(*this, [this] { ShowFavorites(false); }); }

void frmMain::TimerClearPerformance_Timer() {
    if (StatusBar1()->panelText(1).contains(kLoadedIn)) StatusBar1()->setPanelText(1, QString());
    TimerClearPerformance.stop();
}
