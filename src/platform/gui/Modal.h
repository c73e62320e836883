#pragma once
#include "ScriptedAt.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

// Opens a window modally and returns when it has closed: QDialog::exec() in
// the program. Tests install a script instead: every window opened is
// recorded and handed to the next queued action, which works its controls
// as a user would; a window still open after its action is closed with
// reject(), as the close box would. A window with no action queued is
// recorded as unanswered and closed at once, so a test never blocks.
int ShowModal(QDialog& dialog);

namespace ModalScript {
using Action = std::function<void(QDialog&)>;
void install();
void uninstall();
bool installed();
// Answers the next modal window. With a class name, the action refuses
// (throws) any other window.
void queue(Action action, POURWISE_SCRIPTED_AT);
void queue(const QString& className, Action action, POURWISE_SCRIPTED_AT);
// Class names of the windows opened modally, in order.
QStringList& shown();
// Windows that found no action: a test expects this to stay empty.
QStringList& unanswered();
// Actions still queued: windows a test expected that never opened.
int pending();
// The same, each named with where it was queued.
QStringList unused();
}  // namespace ModalScript
