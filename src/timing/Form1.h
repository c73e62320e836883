#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Form1;
}

// A developer's window that times two ways of asking whether an ingredient
// is present: a look-up in a HashTable and a count query on the database.
// Nothing in the program opens it.
class Form1 : public QDialog {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    void Form_Load();
    void Command1_Click();
    // One line in List1 per ingredient: milliseconds per look-up.
    void HashTablePerformanceTest();
    // A message box with the milliseconds per count query.
    void RecordsetPerformanceTest();

private:
    std::unique_ptr<Ui::Form1> ui;
    FormRegistration registration_{this};
    qint32 PerformanceCounter = 0;
};
