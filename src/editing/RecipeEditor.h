#pragma once
#include "Drinks.h"
#include "Forms.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class ListBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

// What the Add Drink and Modify Drink windows share: the recipe editor's
// twelve rows, its load, its checks and the storing of the rows.
class RecipeEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 12;

    using Row = RecipeRow;

protected:
    RecipeEditor();

    // Finds the shared controls by name once the window's layout is set up.
    void bindControls(QPushButton* okButton, QPushButton* exitButton);
    void applyColors(bool everyControl);
    // The ingredient names into the hidden list and the twelve combos,
    // advancing the main window's progress bar.
    void LoadIngredientNames();
    // Empties the main window's status panel and hides its progress bar.
    void EndLoadProgress();
    void AddIngredientToCombos(const QString& IngredientName);

    // The checks of a save, each showing its message and placing the focus.
    bool CheckNameGiven();
    bool CheckNameFree(const QString& name);
    bool CheckGlassChosen();
    bool CheckRows(const std::function<bool(QComboBox*, QLineEdit*)>& rowCheck);
    bool ConfirmDescription();
    // The stored encoding holds only the Western code page, and a text of at
    // most 32767 characters.
    bool CheckStorableText();
    // Shown again inside the save's transaction: another program may have
    // taken the name since the first check.
    void ShowNameTaken();
    using NameTaken = DrinkNameTaken;

    // The directions as stored (line ends CR LF); shown, they are read back
    // exactly as stored until the user changes them.
    void ShowDescription(const QString& stored);
    QString DescriptionToStore() const;

    // The name as it is stored and compared: trimmed, upper case.
    QString StoredName() const;
    QList<Row> rows() const;
    // One save or update, whole or not at all; the ingredients it created
    // join the combos only once everything is stored. False when it failed
    // or `store` threw NameTaken (the user has been told why).
    bool StoreRecipe(const std::function<void(QStringList& created)>& store);
    // Adds the name to the main list and rebuilds the current view unless it shows all drinks.
    static void ListInMainWindow(const QString& name);

    QLineEdit* txtName = nullptr;
    QComboBox* cmbGlass = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    ListBox* lstHold = nullptr;
    std::array<QLineEdit*, Rows> txtAmount{};
    std::array<QComboBox*, Rows> cmbIngredient{};

private:
    void alignColumns();
    QString storedDescription_;  // as read, and as the editor showed it
    QString shownDescription_;
    QStringListModel* names_ = nullptr;
    QList<QPushButton*> buttons_;
    FormRegistration registration_{this};
};
