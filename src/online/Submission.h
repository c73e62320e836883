#pragma once
#include <QByteArray>
#include <QtGlobal>

// Marks the drink as submitted: the main window no longer offers it for
// submission. A drink that is gone changes nothing.
void MarkDrinkSubmitted(qint64 drinkId);

// Whether the first line of the exchange's reply says it took the drink:
// an HTTP status line with a status of 200 to 299.
bool IsSuccessStatus(const QByteArray& statusLine);
