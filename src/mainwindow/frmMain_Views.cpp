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

#include <QAction>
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

// A column's whole number or Boolean as CLng and CBool read it, without
// their general conversion for the integers a column usually holds.
qint32 wholeNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong) {
        const qint64 n = v.toLongLong();
        if (qint32(n) == n) return qint32(n);
    }
    return CLng(v);
}
bool truth(const QVariant& v) { return v.typeId() == QMetaType::LongLong ? v.toLongLong() != 0 : CBool(v); }

void setMaximum(QProgressBar* bar, double expected, int margin) {
    const double max = expected + margin;
    bar->setMaximum(int(qMin<double>(max, std::numeric_limits<int>::max())));
}
}  // namespace

// Marks the load in progress, also when it stops with a failure. A stopped
// load puts back what the user had: the previous list and its view, no
// "please wait" text, no progress bar and usable menus; the caller reports
// the failure once.
template <class F>
void frmMain::runLoad(F body) {
    const QStringList previous = lstDrinks()->items();
    const QVariant storedView = GetRegistryValue(SettingsKey(), "saveDrinkListSelection");
    QAction* checkedView = nullptr;
    for (QAction* item : {ui->mnuView_ShowAllDrinks, ui->mnuView_SearchDrinksAvailableWithCurrentStock,
                          ui->mnuView_SearchAllNonAlcoholicDrinks,
                          ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock, ui->mnuView_ShowFavorites})
        if (item->isChecked()) checkedView = item;
    const bool menusEnabled = ui->mnuExit->isEnabled();
    loading_ = true;
    try {
        body();
    } catch (...) {
        loading_ = false;
        const auto quietly = [](auto step) {
            try {
                step();
            } catch (...) {
            }
        };
        quietly([&] {
            if (StatusBar1()->panelText(1) == kSearching) StatusBar1()->setPanelText(1, QString());
        });
        quietly([&] { ProgressBar1()->setVisible(false); });
        quietly([&] {
            if (menusEnabled) EnableMainMenus();
        });
        quietly([&] {
            if (storedView.isValid()) SetRegistryValue(SettingsKey(), "saveDrinkListSelection", storedView.toString(), REG_SZ);
        });
        quietly([&] {
            for (QAction* item : {ui->mnuView_ShowAllDrinks, ui->mnuView_SearchDrinksAvailableWithCurrentStock,
                                  ui->mnuView_SearchAllNonAlcoholicDrinks,
                                  ui->mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock, ui->mnuView_ShowFavorites})
                item->setChecked(item == checkedView);
        });
        quietly([&] {
            ListBox* list = lstDrinks();
            list->Clear();
            for (const QString& name : previous) list->AddItem(name);
            BuildLetterIndex();
        });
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
        DoEvents();
    }
}

void frmMain::readNames(const QString& sql, bool outputToSplashScreen, bool yieldEvery500) {
    RecordsetPtr rs = OpenReadOnlyRecordset(sql);
    ListBox* list = lstDrinks();
    QProgressBar* bar = progressTarget(outputToSplashScreen);
    // Without yields the bar is set at every row; it is only drawn when its
    // look changes, so setting it at every step that does is the same to see.
    const int step = std::max(1, (bar->maximum() - bar->minimum()) / 400);
    for (; !rs->eof(); rs->moveNext()) {
        list->AddItem(DecodeText(rs->field(0)));
        if (yieldEvery500) {
            countRow(outputToSplashScreen);
        } else if (++rowCounter_ % step == 0) {
            bar->setValue(rowCounter_);
        }
    }
    if (!yieldEvery500) bar->setValue(rowCounter_);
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

// A computed view gives the list, progress, yields and cache of testing each
// candidate drink's recipe lines one query at a time, but reads every recipe
// line once: a candidate is a drink with a line whose ingredient is in the
// view's set, and it is listed when all its lines are.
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

    if (viewCode == 2 && firstCount(QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1")) == 0) {
        setMaximum(bar, 0, 100);
        MsgBox("You need at least one ingredient in the current stock list to use this feature", vbOKOnly,
               "Stock List Is Empty");
        endLoad(true, true);
        return;
    }
    if (viewCode == 4 &&
        firstCount(QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock = 1 AND NonAlcohol = 1")) == 0) {
        MsgBox("You need at least one non-alcoholic ingredient in the current stock list to use this feature", vbOKOnly,
               "Stock List Is Empty");
        endLoad(true, true);
        return;
    }

    // View 4 takes its candidates from a valid non-alcoholic cache.
    const bool fromNonAlcoholic = viewCode == 4 && IsDrinkListCached("NonAlcoholic");
    const IngredientIds set = ReadIngredientIds(viewCode == 2, viewCode == 4);
    // Views 2 and 4 size the bar by the recipe lines whose ingredient is in
    // stock, of drinks that have a name.
    const bool countStockLines = viewCode == 2 || (viewCode == 4 && !fromNonAlcoholic);
    const std::vector<LineCover> covers =
        CoverRecipeLines(set, countStockLines ? (viewCode == 2 ? set : ReadIngredientIds(true, false)) : IngredientIds());

    // One pass over the drinks: the candidates, the bar's size, and which
    // rows of the cache column the view changes. The column ends marking
    // exactly the listed drinks, so the computed and the cached view agree
    // even where two drinks share a name.
    struct Row {
        qint32 id;
        bool candidate, listed, flagged;
        QVariant name;  // of a listed drink
    };
    std::vector<Row> rows;
    double expected = 0;
    {
        // Only the columns this view reads; the name only of a listed drink.
        RecordsetPtr rs = OpenReadOnlyRecordset("SELECT ID, " + flag + ", Name IS NULL, Name" +
                                                (fromNonAlcoholic ? QStringLiteral(", NonAlcoholic") : QString()) +
                                                " FROM Drinks");
        // The drinks come in ID order as the covers do: the next cover is
        // usually the drink's own, without a search.
        size_t next = 0;
        for (; !rs->eof(); rs->moveNext()) {
            const qint32 id = wholeNumber(rs->field(0));
            const LineCover* cover;
            if (next < covers.size() && covers[next].drinkId == id) {
                cover = &covers[next++];
            } else {
                cover = FindCover(covers, id);
                if (cover) next = size_t(cover - covers.data()) + 1;
            }
            const bool candidate = fromNonAlcoholic ? truth(rs->field(4)) : cover && cover->any;
            if (viewCode == 3 || (fromNonAlcoholic && candidate))
                ++expected;  // every drink, or every cached non-alcoholic one
            else if (!fromNonAlcoholic && cover && !truth(rs->field(2)))
                expected += cover->counted;
            const bool listed = candidate && cover && cover->all;
            rows.push_back({id, candidate, listed, truth(rs->field(1)), listed ? rs->field(3) : QVariant()});
        }
        rs->close();
    }
    setMaximum(bar, expected, 100);

    ListBox* list = lstDrinks();
    QList<qint32> mark, unmark;
    for (const Row& r : rows) {
        if (r.candidate) {
            if (r.listed) list->AddItem(DecodeText(r.name));
            countRow(outputToSplashScreen);
        }
        if (r.listed && !r.flagged) mark.append(r.id);
        if (!r.listed && r.flagged) unmark.append(r.id);
    }
    CacheDrinkListChanges(flag, list->ListCount(), mark, unmark);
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
