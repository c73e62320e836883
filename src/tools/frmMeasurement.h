#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmMeasurement;
}

// The measurement chart (modeless): the bar's measures in ounces and metric.
class frmMeasurement : public QDialog {
    Q_OBJECT
public:
    frmMeasurement();
    ~frmMeasurement() override;

    void Form_Load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::frmMeasurement> ui;
    FormRegistration registration_{this};
    bool placed_ = false;
};
