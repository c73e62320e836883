/*
 * Marks a stored drink as submitted, and reads an HTTP status line; "HTTP/1.1 201 Created" counts
 * as success.
 */
#include "Submission.h"

#include "DBLib.h"

#include <QRegularExpression>

void MarkDrinkSubmitted(qint64 drinkId) {
    ExecuteSQL("UPDATE Drinks SET Submitted = 1 WHERE ID = ?", {qlonglong(drinkId)});
}

bool IsSuccessStatus(const QByteArray& statusLine) {
    static const QRegularExpression status(QStringLiteral(R"(^HTTP/\d+\.\d+ +2\d\d(?: |$))"));
    return status.match(QString::fromLatin1(statusLine)).hasMatch();
}
