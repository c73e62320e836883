#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmBAL;
}

// The blood-alcohol calculator (modal): estimates the level from weight,
// sex, drinks and hours, and names the expected effect.
class frmBAL : public QDialog {
    Q_OBJECT
public:
    frmBAL();
    ~frmBAL() override;

    void Form_Load();
    void VScroll1_Change();
    void cmdCalculate_Click();

private:
    std::unique_ptr<Ui::frmBAL> ui;
    FormRegistration registration_{this};
};
