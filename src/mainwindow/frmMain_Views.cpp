// The five views of the drink list.
#include "DBLib.h"
#include "DrinkListCache.h"
#include "DrinkViews.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MainServices.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "RuntimeError.h"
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
    for (QAction* item : viewItems())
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
            for (QAction* item : viewItems()) item->setChecked(item == checkedView);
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
    const bool stored = SetRegistryValue(SettingsKey(), "saveDrinkListSelection", QString::number(viewCode), REG_SZ);
    ProgressBar1()->setVisible(true);
    ProgressBar1()->setMinimum(1);
    if (searching) StatusBar1()->setPanelText(1, kSearching);
    unreadable_.clear();
    RestoreDrinkListSelection();
    // Settings that cannot be written still hold another view: the tick
    // goes to the view being loaded.
    if (!stored)
        for (QAction* item : viewItems()) item->setChecked(item == viewItems()[size_t(viewCode - 1)]);
    lstDrinks()->Clear();
    rowCounter_ = 0;
}

void frmMain::endLoad(bool enableMenus, bool searching) {
    if (searching) StatusBar1()->setPanelText(1, QString());
    ProgressBar1()->setVisible(false);
    BuildLetterIndex();
    if (enableMenus) EnableMainMenus();
    StatusBar1()->setPanelText(1, kLoadedIn + formatSeconds(GetTickCount() - startTime_) + " Seconds");
    reportUnreadable();
}

void frmMain::noteUnreadable(const QVariant& id, const QString& what, const RuntimeError& failure) {
    const QString key = id.isNull() ? QStringLiteral("(none)") : id.toString();
    if (reported_.contains(key)) return;
    for (const auto& [known, why] : unreadable_)
        if (known == key) return;
    unreadable_.emplace_back(key, what + " (" + failure.description() + ")");
}

void frmMain::reportUnreadable() {
    if (unreadable_.empty()) return;
    constexpr size_t kNamed = 20;
    QStringList lines;
    for (const auto& [id, why] : unreadable_) {
        reported_.insert(id);
        if (size_t(lines.size()) < kNamed) lines << QStringLiteral("ID %1: %2").arg(id, why);
    }
    const size_t n = unreadable_.size();
    if (n > kNamed) lines << QStringLiteral("and %1 more").arg(n - kNamed);
    unreadable_.clear();
    MsgBox(QStringLiteral("%1 in the drink database cannot be read and %2 not listed:\n\n%3")
               .arg(n == 1 ? QStringLiteral("One drink") : QStringLiteral("%1 drinks").arg(n), n == 1 ? "is" : "are",
                    lines.join('\n')),
           vbOKOnly);
}

void frmMain::countRow(bool outputToSplashScreen) {
    ++rowCounter_;
    if (rowCounter_ % 500 == 0) {
        progressTarget(outputToSplashScreen)->setValue(rowCounter_);
        DoEvents();
    }
}

void frmMain::readNames(const QString& flag, bool outputToSplashScreen, bool yieldEvery500) {
    ListBox* list = lstDrinks();
    QProgressBar* bar = progressTarget(outputToSplashScreen);
    // Without yields the bar is set at every row; it is only drawn when its
    // look changes, so setting it at every step that does is the same to see.
    const int step = std::max(1, (bar->maximum() - bar->minimum()) / 400);
    ReadDrinkViewRows(flag, [&](const QVariant& name, const QVariant& id) {
        // One row that cannot be read leaves out that drink, not the list.
        try {
            list->AddItem(DecodeText(name));
        } catch (const RuntimeError& e) {
            noteUnreadable(id, QStringLiteral("its name cannot be read"), e);
        }
        if (yieldEvery500) {
            countRow(outputToSplashScreen);
        } else if (++rowCounter_ % step == 0) {
            bar->setValue(rowCounter_);
        }
    });
    if (!yieldEvery500) bar->setValue(rowCounter_);
}

void frmMain::ShowAllDrinks(bool outputToSplashScreen) {
    runLoad([&] {
        beginLoad(1, true, false);
        QProgressBar* bar = progressTarget(outputToSplashScreen);
        // Taken before the read, so that a change during it is seen next time.
        const auto version = showAllOrder_.version();
        qsizetype logRows = 0;
        if (const QStringList* kept = showAllOrder_.namesAt(version, &logRows)) {
            // No drink added, renamed or deleted since, or only a few through
            // this program, patched in from the rows of their log: the names
            // in order, handed over whole (shared, not copied), so the list
            // only checks that order. The bar and the yields go by the rows
            // read, as in a read of the names.
            const qsizetype rows = kept->size();
            setMaximum(bar, double(rows), 100);
            lstDrinks()->AddItems(*kept);
            for (rowCounter_ = 500; rowCounter_ <= logRows; rowCounter_ += 500) {
                bar->setValue(rowCounter_);
                DoEvents();
            }
            rowCounter_ = int(rows);
            bar->setValue(int(rows));
        } else {
            setMaximum(bar, CountRecords("Drinks", ""), 100);
            readNames(QString(), outputToSplashScreen, true);
            showAllOrder_.keep(version, lstDrinks()->items());
        }
        endLoad(true, false);
    });
}

void frmMain::ShowFavorites(bool outputToSplashScreen) {
    runLoad([&] {
        beginLoad(5, false, false);
        setMaximum(progressTarget(outputToSplashScreen), CountRecords("Drinks", "Favorite"), 2);
        readNames(QStringLiteral("Favorite"), outputToSplashScreen, false);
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
// candidate drink's recipe lines one query at a time; the drinks library
// computes it.
void frmMain::ComputedView(int viewCode, bool outputToSplashScreen) {
    const QString flag = ComputedViewFlag(viewCode);
    beginLoad(viewCode, true, true);
    QProgressBar* bar = progressTarget(outputToSplashScreen);

    if (IsDrinkListCached(flag)) {
        setMaximum(bar, CountRecords("Drinks", flag + "Known"), 100);
        readNames(flag, outputToSplashScreen, true);
        endLoad(true, true);
        return;
    }

    if (viewCode == 2 && CountStockIngredients(false) == 0) {
        setMaximum(bar, 0, 100);
        MsgBox("You need at least one ingredient in the current stock list to use this feature", vbOKOnly,
               "Stock List Is Empty");
        endLoad(true, true);
        return;
    }
    if (viewCode == 4 && CountStockIngredients(true) == 0) {
        MsgBox("You need at least one non-alcoholic ingredient in the current stock list to use this feature", vbOKOnly,
               "Stock List Is Empty");
        endLoad(true, true);
        return;
    }

    const ComputedDrinkView view =
        ComputeDrinkView(viewCode, [this](const QVariant& id, const QString& what, const RuntimeError& e) {
            noteUnreadable(id, what, e);
        });
    setMaximum(bar, view.expected, 100);

    // The bar steps once per candidate tested; the listed drinks go in
    // first, in ID order.
    ListBox* list = lstDrinks();
    for (const ComputedDrinkView::Listed& l : view.listed) {
        try {
            list->AddItem(DecodeText(l.name));
        } catch (const RuntimeError& e) {
            noteUnreadable(l.id, QStringLiteral("its name cannot be read"), e);
        }
        countRow(outputToSplashScreen);
    }
    for (qint64 i = qint64(view.listed.size()); i < view.candidates; ++i) countRow(outputToSplashScreen);
    // A file that cannot take changes still shows the computed list; its
    // cache stays as it was, and the next load computes the view again.
    if (!DrinkDatabaseReadOnly()) CacheDrinkListChanges(flag, list->ListCount(), view.mark, view.unmark, view.computedAt);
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
