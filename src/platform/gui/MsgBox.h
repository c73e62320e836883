#pragma once
#include "ScriptedAt.h"

#include <QList>
#include <QString>
#include <QStringList>

enum MsgBoxButtons { vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5 };
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A modal message box without an icon; with no title the application title shows.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// The OK box that reports an error a handler did not catch itself (the
// handler guard's report).
void ErrorBox(const QString& prompt);

struct ShownMsgBox {
    QString prompt;
    int buttons;
    QString title;
    bool error = false;  // shown by ErrorBox
};

// Scripted answers for tests: while installed no box is shown; each call is
// recorded and answered from the queue. A box with a choice that finds no
// queued answer gets its first button and is kept in unanswered(): a test
// expects that to stay empty, and every queued answer to be used.
// An error box needs no answer but must be expected: expectError() says the
// next one comes, with text its prompt contains; one not expected is kept in
// unexpectedErrors(), which a test expects to stay empty, as it expects every
// expectation to be met.
namespace MsgBoxScript {
void install();
void uninstall();
bool installed();
void queueAnswer(int answer, POURWISE_SCRIPTED_AT);
void expectError(const QString& text = QString(), POURWISE_SCRIPTED_AT);
QList<ShownMsgBox>& shown();
QList<ShownMsgBox>& unanswered();
QStringList& unexpectedErrors();
int pendingAnswers();
// Answers and expected errors still queued, each named with where it was queued.
QStringList unused();
}  // namespace MsgBoxScript
