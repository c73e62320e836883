/*
 * Runs a modal dialog either for real or, once a test installs the script, by handing it to the
 * next queued action. The script records every window shown and those no action answered, and
 * keeps the actions not yet used so a test can check them afterwards.
 */
#include "Modal.h"

#include "Forms.h"

#include <QPointer>
#include <QQueue>
#include <stdexcept>

namespace {
struct Step {
    QString className;
    ModalScript::Action action;
    QString at;  // where the test queued it
};
struct Script {
    bool on = false;
    QQueue<Step> steps;
    QStringList shown;
    QStringList unanswered;
};
Script& script() {
    static Script s;
    return s;
}
}  // namespace

int ShowModal(QDialog& dialog) {
    // Held for the whole call, so a window unloaded meanwhile is deleted only after this returns.
    const ModalWait wait;
    Script& s = script();
    if (!s.on) return dialog.exec();

    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    s.shown.append(name);
    QPointer<QDialog> guard(&dialog);
    // Rejected unless the action accepts, so an unanswered window returns Rejected.
    dialog.setResult(QDialog::Rejected);
    if (s.steps.isEmpty()) {
        s.unanswered.append(name);
    } else {
        const Step step = s.steps.dequeue();
        // An empty class name matches any window.
        if (!step.className.isEmpty() && step.className != name)
            throw std::logic_error("scripted modal window " + step.className.toStdString() + " met " + name.toStdString());
        dialog.setVisible(true);
        step.action(dialog);
    }
    // The action may have deleted the dialog; then it is not touched again.
    if (!guard) return QDialog::Rejected;
    // A window left open is closed as the close box would.
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

namespace ModalScript {
void install() {
    Script& s = script();
    s.on = true;
    s.steps.clear();
    s.shown.clear();
    s.unanswered.clear();
}
void uninstall() {
    script().on = false;
    script().steps.clear();
}
bool installed() { return script().on; }
void queue(Action action, const char* file, int line) {
    script().steps.enqueue({QString(), std::move(action), ScriptedAt(file, line)});
}
void queue(const QString& className, Action action, const char* file, int line) {
    script().steps.enqueue({className, std::move(action), ScriptedAt(file, line)});
}
QStringList& shown() { return script().shown; }
QStringList& unanswered() { return script().unanswered; }
int pending() { return int(script().steps.size()); }
QStringList unused() {
    QStringList out;
    for (const Step& step : script().steps)
        out << (step.className.isEmpty() ? QStringLiteral("any window") : step.className) +
                   QStringLiteral(" (queued at %1)").arg(step.at);
    return out;
}
}  // namespace ModalScript
