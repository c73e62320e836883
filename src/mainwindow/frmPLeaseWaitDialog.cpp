/*
 * Builds a frameless, fixed-size "please wait" dialog holding one scheme-coloured status label.
 */
#include "frmPLeaseWaitDialog.h"

#include "SchemeColors.h"

#include <QLabel>

frmPLeaseWaitDialog::frmPLeaseWaitDialog() {
    setObjectName("frmPLeaseWaitDialog");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(5625 / 15, 570 / 15);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    // The label sits 8 pixels in from every edge, so it is 359 by 22 pixels inside the 375 by 38
    // window.
    lblStatus->setGeometry(8, 8, 5625 / 15 - 16, 570 / 15 - 16);
    ApplyColorScheme(this, SchemeRoles{.everyControl = true, .titles = {}, .boxes = {}, .buttons = {}});
}
