#pragma once
#include "DBLib.h"
#include "Forms.h"
#include "ListBox.h"
#include "ModuleRegistry.h"
#include "MsgBox.h"
#include "StatusBar.h"
#include "TestFixture.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QAction>
#include <QApplication>

// A menu item by its object name, as a test finds any control.
inline QAction* MenuItem(QWidget& window, const QString& name) {
    auto* item = window.findChild<QAction*>(name);
    EXPECT_NE(item, nullptr) << name.toStdString();
    return item;
}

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

    frmMain& start(bool withDatabase = true) {
        if (withDatabase) buildDatabase();
        frmSplash::Start();
        frmMain* main = MainForm();
        EXPECT_NE(main, nullptr);
        return *main;
    }

    static QStringList entries(frmMain& m) { return m.lstDrinks()->items(); }
    static bool checked(frmMain& m, const char* item) { return MenuItem(m, item)->isChecked(); }
    static QString checkedView(frmMain& m) {
        QString found;
        for (const char* item : {"mnuView_ShowAllDrinks", "mnuView_SearchDrinksAvailableWithCurrentStock",
                                 "mnuView_SearchAllNonAlcoholicDrinks",
                                 "mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock", "mnuView_ShowFavorites"})
            if (MenuItem(m, item)->isChecked()) found += item;
        return found;
    }
    static void select(frmMain& m, const QString& name) { m.lstDrinks()->setListIndex(int(entries(m).indexOf(name))); }
};

// Adds `count` drinks named "<prefix> NNNN" with one recipe line of the
// given ingredient, in one transaction.
void AddManyDrinks(int count, const QString& prefix, const QString& ingredient);
