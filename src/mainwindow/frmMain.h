#pragma once
#include "DrinkNameOrder.h"
#include "Forms.h"
#include "ListBox.h"
#include "MainWindow.h"

#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <utility>
#include <vector>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

namespace Ui {
class frmMain;
}
class ListBox;
class PanelStatusBar;
class QProgressBar;
class RuntimeError;

// The main window: drink list, search box, recipe display, slide show and
// the menus from which every other window is opened.
class frmMain : public QMainWindow, public MainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Controls other windows use.
    ListBox* lstDrinks() const;
    ListBox* lstIngredients() const;
    ListBox* lstAddCustom() const;
    QProgressBar* ProgressBar1() const;
    PanelStatusBar* StatusBar1() const;
    // Every control and menu item, by the names uic gives them.
    Ui::frmMain& controls() const { return *ui; }
    QString lblDrinkText() const;
    QString lblGlassTypeText() const;
    QString lblDescriptionText() const;
    QTimer SlideShowTimer;
    QTimer Timer;
    QTimer TimerClearPerformance;
    qint16 intNumberQueue = 0;

    // Start-up.
    void Form_Load();

    // Recipe display.
    void lstDrinks_Click();
    void Command1_Click();

    // Views of the drink list.
    void ShowAllDrinks(bool outputToSplashScreen);
    void ShowCurrentStock(bool outputToSplashScreen);
    void ShowNonAlcoholic(bool outputToSplashScreen);
    void ShowCurrentStockNonAlcoholic(bool outputToSplashScreen);
    void ShowFavorites(bool outputToSplashScreen);
    void LoadDrinks(bool outputToSplashScreen);
    void mnuView_ShowAllDrinks_Click();
    void mnuView_SearchDrinksAvailableWithCurrentStock_Click();
    void mnuView_SearchAllNonAlcoholicDrinks_Click();
    void mnuView_SearchNonAlcoholicDrinksAvailableWithCurrentStock_Click();
    void mnuView_ShowFavorites_Click();
    void TimerClearPerformance_Timer();

    // Commands.
    void mnuAdd_Click();
    void mnuModifyDrink_Click();
    void mnuDelete_Click();
    void mnuAddShoppingList_Click();
    void mnuMarkAsFavorite_Click();
    void mnuRemoveFromFavorites_Click();
    void mnuSubmitDrink_Click();
    void mnuView_SaveDrinkListOnExit_Click();
    void mnuContent_Click();
    void mnuResetDatabase_Click();
    void mnuExit_Click();
    void Form_QueryUnload(bool& Cancel);
    void Form_Unload();
    void UnloadForms() override;
    void ShowPleaseWaitDialog();
    void ShowUpdateWindow();
    QString BuildRandomDrinkFilter();
    void EmptyProcedure();

    // Search box and slide show.
    void txtSearch_KeyUp(int KeyCode, int Shift);
    void StartSlideShow();
    void SlideShowTimer_Timer();

    // The windows of the other subsystems: each library's registration
    // function binds its windows to the menu items that open them (see
    // RegisterOpener).
    bool openWindow(const QString& item) override;
    bool hasWindow(const QString& item) const override;
    // A menu item by the name uic gives it, for the main window's own code.
    using MenuItem = QAction* Ui::frmMain::*;
    bool openWindow(MenuItem item);
    bool hasWindow(MenuItem item) const;

    // Colours the window and its controls from ColorScheme (its load, and OK
    // in the colour dialog).
    void applyColorScheme() override;

    // The rest of what other windows may ask (see MainWindow).
    QWidget* widget() override { return this; }
    QStringList drinkNames() const override;
    QString selectedDrink() const override;
    void showDrink(int row) override;
    ShownRecipe shownRecipe() const override;
    void addDrinkName(const QString& name) override;
    void removeSelectedDrinkName() override;
    bool showsAllDrinks() const override;
    void reloadList() override { LoadDrinks(false); }
    qint32 submissionDrink() const override { return submissionDrink_; }
    void setSubmissionDrink(qint32 drinkId) override { submissionDrink_ = drinkId; }
    void setStatusText(const QString& text) override;
    QProgressBar* progressBar() override { return ProgressBar1(); }
    bool printQueueOpen() const override { return intNumberQueue != 0; }
    void setPrintQueueOpen(bool open) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RestoreDrinkListSelection();
    void showSelectedDrink();
    // The View items of the views 1 to 5, in code order.
    std::array<QAction*, 5> viewItems() const;
    void ShowEditPopup(int Button);
    void connectHandlers();
    // Every menu item the window does not handle itself runs its opener.
    void connectOpeners();

    // Shared by the views.
    QProgressBar* progressTarget(bool outputToSplashScreen) const;
    void beginLoad(int viewCode, bool disableMenus, bool searching);
    void endLoad(bool enableMenus, bool searching);
    // Lists the names of every drink (empty flag) or of those whose column
    // `flag` is set, yielding and moving the progress bar as the view does.
    void readNames(const QString& flag, bool outputToSplashScreen, bool yieldEvery500);
    void countRow(bool outputToSplashScreen);
    void ComputedView(int viewCode, bool outputToSplashScreen);
    template <class F>
    void runLoad(F body);
    // A drink row the load cannot read is left out of the list; each is
    // named once a run, when its load ends.
    void noteUnreadable(const QVariant& id, const QString& what, const RuntimeError& failure);
    void reportUnreadable();

    std::unique_ptr<Ui::frmMain> ui;
    FormRegistration registration_{this};
    QString shownName_;
    QString shownRow_;  // the shown drink's ID as stored, once its row is found
    qint32 shownDrinkId_ = 0;
    qint32 ingredientId_ = 0;
    qint32 Counter = 0;
    quint32 startTime_ = 0;
    qint32 rowCounter_ = 0;
    bool closing_ = false;
    bool loading_ = false;  // a list view is being loaded
    std::vector<std::pair<QString, QString>> unreadable_;  // ID and why, of the rows this load left out
    QSet<QString> reported_;  // IDs of rows already named
    DrinkNameOrder showAllOrder_{LessNoCase};
    qint32 submissionDrink_ = 0;  // Show All's names while they have not changed
};

// The loaded main window, or nullptr.
frmMain* MainForm();
// Rebuilds the search's letter index from the main list; the main window
// keeps it in step with its list, so no other window calls it.
void BuildLetterIndex();
// Lock and unlock the main menu commands while a list view loads.
void DisableMainMenus();
void EnableMainMenus();
