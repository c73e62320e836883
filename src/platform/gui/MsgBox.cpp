#include "MsgBox.h"

#include "Forms.h"
#include "VisibleText.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>
#include <QWindow>

namespace {
struct Answer {
    int answer;
    QString at;  // where the test queued it
};
struct Expected {
    QString text;
    QString at;
};
struct Script {
    bool on = false;
    QQueue<Answer> answers;
    QQueue<Expected> errors;
    QList<ShownMsgBox> shown;
    QList<ShownMsgBox> unanswered;
    QStringList unexpectedErrors;
};
Script& script() {
    static Script s;
    return s;
}

int firstButton(int buttons) {
    switch (buttons & 7) {
    case vbOKCancel: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}
}  // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    const ModalWait wait;
    // Prompts carry text from outside (a server's answer, a name): it shows
    // as the characters it is, never as markup or invisible controls.
    const QString caption = VisibleText(title.isEmpty() ? QApplication::applicationName() : title);
    const QString text = VisibleLines(prompt);
    Script& s = script();
    if (s.on) {
        s.shown.append({text, buttons, caption});
        if (!s.answers.isEmpty()) return s.answers.dequeue().answer;
        // A box that asks needs an answer from the test; an OK box has one.
        if ((buttons & 7) != vbOKOnly) s.unanswered.append(s.shown.last());
        return firstButton(buttons);
    }
    // Owned by no window: a window unloaded while the box is open (a screen
    // reader can press its buttons) must not delete the box under its own
    // event loop. It stays above that window through its transient parent.
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (QWidget* active = QApplication::activeWindow()) {
        box.winId();
        if (QWindow* owner = active->windowHandle()) box.windowHandle()->setTransientParent(owner);
    }
    struct B { int result; QMessageBox::StandardButton std; };
    QList<B> list;
    switch (buttons & 7) {
    case vbOKCancel: list = {{vbOK, QMessageBox::Ok}, {vbCancel, QMessageBox::Cancel}}; break;
    case vbAbortRetryIgnore: list = {{vbAbort, QMessageBox::Abort}, {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}}; break;
    case vbYesNoCancel: list = {{vbYes, QMessageBox::Yes}, {vbNo, QMessageBox::No}, {vbCancel, QMessageBox::Cancel}}; break;
    case vbYesNo: list = {{vbYes, QMessageBox::Yes}, {vbNo, QMessageBox::No}}; break;
    case vbRetryCancel: list = {{vbRetry, QMessageBox::Retry}, {vbCancel, QMessageBox::Cancel}}; break;
    default: list = {{vbOK, QMessageBox::Ok}}; break;
    }
    for (const B& b : list) box.addButton(b.std);
    box.setDefaultButton(list.first().std);
    const int pressed = box.exec();
    for (const B& b : list)
        if (b.std == pressed) return b.result;
    // Closed with the title bar: the cancel-like answer.
    return list.size() == 1 ? vbOK : list.last().result;
}

void ErrorBox(const QString& prompt) {
    Script& s = script();
    if (!s.on) {
        MsgBox(prompt, vbOKOnly);
        return;
    }
    const QString text = VisibleLines(prompt);
    s.shown.append({text, vbOKOnly, QApplication::applicationName(), true});
    // Only the next expectation may take it: errors come in the order a test expects them.
    if (!s.errors.isEmpty() && text.contains(s.errors.head().text))
        s.errors.dequeue();
    else
        s.unexpectedErrors.append(text);
}

namespace MsgBoxScript {
void install() {
    Script& s = script();
    s.on = true;
    s.answers.clear();
    s.errors.clear();
    s.shown.clear();
    s.unanswered.clear();
    s.unexpectedErrors.clear();
}
void uninstall() {
    script().on = false;
    script().answers.clear();
    script().errors.clear();
}
bool installed() { return script().on; }
void queueAnswer(int answer, const char* file, int line) { script().answers.enqueue({answer, ScriptedAt(file, line)}); }
void expectError(const QString& text, const char* file, int line) {
    script().errors.enqueue({text, ScriptedAt(file, line)});
}
QList<ShownMsgBox>& shown() { return script().shown; }
QList<ShownMsgBox>& unanswered() { return script().unanswered; }
QStringList& unexpectedErrors() { return script().unexpectedErrors; }
int pendingAnswers() { return int(script().answers.size()); }
QStringList unused() {
    static const char* const names[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    QStringList out;
    for (const Answer& a : script().answers) {
        const QString name = a.answer >= vbOK && a.answer <= vbNo ? QString::fromLatin1(names[a.answer]) : QString::number(a.answer);
        out << QStringLiteral("answer %1 (queued at %2)").arg(name, a.at);
    }
    for (const Expected& e : script().errors)
        out << QStringLiteral("expected error \"%1\" (queued at %2)").arg(e.text, e.at);
    return out;
}
}  // namespace MsgBoxScript
