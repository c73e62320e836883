#pragma once
#include <QList>
#include <QString>

enum MsgBoxButtons { vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5 };
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A modal message box without an icon; with no title the application title shows.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

struct ShownMsgBox {
    QString prompt;
    int buttons;
    QString title;
};

// Scripted answers for tests: while installed no box is shown; each call is
// recorded and answered from the queue. A box with a choice that finds no
// queued answer gets its first button and is kept in unanswered(): a test
// expects that to stay empty, and every queued answer to be used.
namespace MsgBoxScript {
void install();
void uninstall();
bool installed();
void queueAnswer(int answer);
QList<ShownMsgBox>& shown();
QList<ShownMsgBox>& unanswered();
int pendingAnswers();
}  // namespace MsgBoxScript
