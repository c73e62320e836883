#pragma once
#include "Forms.h"
#include "Printing.h"

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class frmPrintList;
}
class QListView;
class QStringListModel;

// "Drink Print Selection": picks drinks from a snapshot of the main list and
// prints them as a list (through print.que) or on 3x5 index cards.
class frmPrintList : public QDialog {
    Q_OBJECT
public:
    frmPrintList();
    ~frmPrintList() override;

    QTimer Timer1;
    QListView* lstPrintDrinks() const;
    // Positions of the selected entries, first to last.
    QList<int> selectedRows() const;
    QStringList entries() const;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Timer1_Timer();
    void cmdPrintRegular_Click();
    void cmdPrintIndex_Click();

private:
    std::unique_ptr<Ui::frmPrintList> ui;
    QStringListModel* model_;
    QueueFile queue_;  // print.que while the window writes it
    FormRegistration registration_{this};
};
