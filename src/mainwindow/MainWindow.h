#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QProgressBar;
class QWidget;

// The recipe the main window shows, as its display has it.
struct ShownRecipe {
    QString name;
    QStringList ingredients;
    QString description;
    QString glassType;
};

// What the windows of the other libraries may ask of the main window. Its
// controls stay its own: nothing outside src/mainwindow sees its uic header.
class MainWindow {
public:
    // The window itself: the owner others centre on, and their icon.
    virtual QWidget* widget() = 0;

    // The main list's names in list order, and the selected one ("" if none).
    virtual QStringList drinkNames() const = 0;
    virtual QString selectedDrink() const = 0;
    // Selects a row of the main list, which shows its recipe.
    virtual void showDrink(int row) = 0;
    virtual ShownRecipe shownRecipe() const = 0;
    // An editor's changes: a new name in its sorted place (the search's
    // letter index follows); the selected name gone.
    virtual void addDrinkName(const QString& name) = 0;
    virtual void removeSelectedDrinkName() = 0;
    // True while View shows every drink; otherwise a change reloads the view.
    virtual bool showsAllDrinks() const = 0;
    virtual void reloadList() = 0;
    // The drink the submission dialog offers: the last shown drink not yet
    // submitted, or the one Add Drink has just stored (0 before either).
    virtual qint32 submissionDrink() const = 0;
    virtual void setSubmissionDrink(qint32 drinkId) = 0;

    // The status panel's message and the progress bar of a long load.
    virtual void setStatusText(const QString& text) = 0;
    virtual QProgressBar* progressBar() = 0;

    // Colours itself again from ColorScheme.
    virtual void applyColorScheme() = 0;
    // Closes every other window (before the database is replaced).
    virtual void UnloadForms() = 0;
    // The hidden print queue: open between additions, its Clear item enabled while so.
    virtual bool printQueueOpen() const = 0;
    virtual void setPrintQueueOpen(bool open) = 0;

    // Opens the window bound to a menu item (by its object name); false when none is.
    virtual bool openWindow(const QString& item) = 0;
    virtual bool hasWindow(const QString& item) const = 0;

protected:
    ~MainWindow() = default;
};

// The loaded main window, or nullptr.
MainWindow* TheMainWindow();
// The same as a widget: the owner and icon of the other windows.
QWidget* MainWindowWidget();

// Binds a window to a menu item of the main window, named as in frmMain.ui:
// choosing the item runs the opener. This line is all a new window needs;
// an empty opener unbinds the item. A debug build stops on an item that is
// bound twice or that the main window lacks; a release build warns.
using Opener = std::function<void(MainWindow&)>;
void RegisterOpener(const QString& item, Opener open);
// The registration faults found so far, which are then forgotten. An item's
// name is checked when the main window is built, or at registration once it
// is up. The tests require none.
QStringList TakeRegistrationFaults();
