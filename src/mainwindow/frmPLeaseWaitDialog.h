#pragma once
#include "Forms.h"

#include <QDialog>

class QLabel;

// A caption-less "please wait" box with one status label.
class frmPLeaseWaitDialog : public QDialog {
    Q_OBJECT
public:
    frmPLeaseWaitDialog();
    QLabel* lblStatus;

private:
    FormRegistration registration_{this};
};
