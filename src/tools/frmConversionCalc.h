#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmConversionCalc;
}

// The conversion calculator (modal): converts an amount between the bar's
// volume units through the ounce.
class frmConversionCalc : public QDialog {
    Q_OBJECT
public:
    frmConversionCalc();
    ~frmConversionCalc() override;

    void Form_Load();
    void cmdConvert_Click();

private:
    std::unique_ptr<Ui::frmConversionCalc> ui;
    FormRegistration registration_{this};
};
