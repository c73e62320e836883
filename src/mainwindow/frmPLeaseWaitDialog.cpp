#include "frmPLeaseWaitDialog.h"

#include "ColorScheme.h"
#include "Colors.h"

#include <QLabel>

frmPLeaseWaitDialog::frmPLeaseWaitDialog() {
    setObjectName("frmPLeaseWaitDialog");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(5625 / 15, 570 / 15);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setGeometry(8, 8, 5625 / 15 - 16, 570 / 15 - 16);
    SetBackColor(this, ColorScheme.BackgroundColor);
    SetBackColor(lblStatus, ColorScheme.BackgroundColor);
    SetForeColor(lblStatus, ColorScheme.TextColor);
}
