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
    bool IsInDrinkList(const QString& name);
    int selectedIngredient() const;
    void search();
    void setProgress(int value);
    void stepProgress(int counter);

    std::unique_ptr<Ui::frmFind> ui;
    FormRegistration registration_{this};
    // The main list's entries and their last positions, during one search.
    class DrinkPositions {
    public:
        void fill(const QStringList& list);
        qsizetype lastPosition(const QString& name) const;  // -1 when absent

    private:
        size_t slot(const QString& name) const;
        QStringList entries_;
        std::vector<qint32> slots_;  // positions by hash, -1 for an empty slot
    };
    std::unique_ptr<DrinkPositions> drinkList_;
};
