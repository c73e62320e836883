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
    bool IsInDrinkList(const QString& name) { return drinkListPosition(name) >= 0; }
    // The main-list position that makes the name count as in the list, or -1.
    qsizetype drinkListPosition(QStringView name);
    // The main list's entries at these positions, added in the list's order.
    void addFound(std::vector<qint32>& positions);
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
        qsizetype lastPosition(QStringView name) const;  // -1 when absent
        const QString& entry(qsizetype position) const { return entries_.at(position); }

    private:
        struct Slot {
            quint32 hash;
            qint32 position;  // -1 for an empty slot
            quint32 offset, length;  // of the text in text_
        };
        size_t slot(QStringView name, size_t hash) const;
        QStringList entries_;
        // Every entry end to end: a probe compares here, not through each
        // entry's own allocation, and a differing hash skips the compare.
        std::u16string text_;
        std::vector<Slot> slots_;
    };
    std::unique_ptr<DrinkPositions> drinkList_;
};
