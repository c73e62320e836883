#pragma once
#include "DBLib.h"
#include "Forms.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "StatusBar.h"
#include "TestFixture.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>

// A menu item by its object name, as a test finds any control.
inline QAction* MenuItem(QWidget& window, const QString& name) {
    auto* item = window.findChild<QAction*>(name);
    EXPECT_NE(item, nullptr) << name.toStdString();
    return item;
}

// The main window's controls, found by name as a test finds any control:
// tests outside its own library reach the rest through MainWindow.h.
template <class T>
T* MainControl(QWidget& main, const QString& name) {
    T* control = main.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}
inline ListBox* DrinkList(QWidget& main) { return MainControl<ListBox>(main, QStringLiteral("lstDrinks")); }
inline QProgressBar* MainProgressBar(QWidget& main) { return MainControl<QProgressBar>(main, QStringLiteral("ProgressBar1")); }
inline PanelStatusBar* MainStatusBar(QWidget& main) { return MainControl<PanelStatusBar>(main, QStringLiteral("StatusBar1")); }

// Starts the program behind its splash window; the main window it shows.
QWidget& StartProgram();

// The started main window: a widget to find controls and menu items in, or,
// in the main window's own tests (which include frmMain.h), the window class.
class StartedMainWindow {
public:
    explicit StartedMainWindow(QWidget& window) : window_(window) {}
    operator QWidget&() const { return window_; }
    template <class Window>
    operator Window&() const {
        return dynamic_cast<Window&>(window_);
    }

private:
    QWidget& window_;
};

// Starts the program the way a user does (splash window, then main window)
// in a temporary program folder and settings store.
class MainWindowTest : public PourwiseTest {
protected:
    void TearDown() override {
        for (QWidget* w : QList<QWidget*>(Forms::loaded())) {
            Forms::remove(w);
            delete w;
        }
        QApplication::processEvents();
        // A menu item bound twice, or a bound name no menu item has.
        EXPECT_EQ(TakeRegistrationFaults(), QStringList()) << "registration faults";
        PourwiseTest::TearDown();
    }

    // Writes the settings a previous run would have left.
    void storeSetting(const QString& name, const QString& value) {
        CreateRegistryKey(SettingsKey(), HKEY_CURRENT_USER);
        SetRegistryValue(SettingsKey(), name, value, REG_SZ);
    }

    StartedMainWindow start(bool withDatabase = true) {
        if (withDatabase) buildDatabase();
        return StartedMainWindow(StartProgram());
    }

    static QStringList entries(QWidget& m) { return DrinkList(m)->items(); }
    static bool checked(QWidget& m, const char* item) { return MenuItem(m, item)->isChecked(); }
    static QString checkedView(QWidget& m) {
        QString found;
        for (const char* item : {"mnuView_ShowAllDrinks", "mnuView_SearchDrinksAvailableWithCurrentStock",
                                 "mnuView_SearchAllNonAlcoholicDrinks",
                                 "mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock", "mnuView_ShowFavorites"})
            if (MenuItem(m, item)->isChecked()) found += item;
        return found;
    }
    static void select(QWidget& m, const QString& name) { DrinkList(m)->setListIndex(int(entries(m).indexOf(name))); }
};

// Adds `count` drinks named "<prefix> NNNN" with one recipe line of the
// given ingredient, in one transaction.
void AddManyDrinks(int count, const QString& prefix, const QString& ingredient);
