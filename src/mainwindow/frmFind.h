#pragma once
#include "Forms.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace Ui {
class frmFind;
}

// The Find window (modeless): searches the drinks of the main list's current
// view by a word of the name, of the directions, or by one ingredient, and
// selects a clicked result in the main list.
class frmFind : public QDialog {
    Q_OBJECT
public:
    frmFind();
    ~frmFind() override;

    QTimer Timer1;

    void Form_Load();
    void cmdFind_Click();
    void lstFind_Click();
    void Timer1_Timer();
    void Command1_Click();

private:
    // Whether a name whose last position in the main list is given counts
    // as in the list (-1: not there at all).
    static bool IsInDrinkList(QStringView name, qsizetype lastPosition);
    // The main list's entries that the names count as in, added in the
    // list's order.
    class TextRun;
    void addFound(const TextRun& names);
    int selectedIngredient() const;
    void search();
    void setProgress(int value);
    void stepProgress(int counter);

    std::unique_ptr<Ui::frmFind> ui;
    FormRegistration registration_{this};
    // The main list's entries and their last positions, during one search.
    class DrinkPositions;
    DrinkPositions& drinkList();
    std::unique_ptr<DrinkPositions> drinkList_;
};
