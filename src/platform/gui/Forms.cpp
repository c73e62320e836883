#include "Forms.h"

#include "DialogKeys.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <utility>

namespace {
QList<QWidget*>& list() {
    static QList<QWidget*> l;
    return l;
}

int& waits() {
    static int n = 0;
    return n;
}

// Windows unloaded while a handler waited, deleted after the last wait.
QList<QPointer<QWidget>>& held() {
    static QList<QPointer<QWidget>> l;
    return l;
}
// A label may show a name or a text that came from outside (an imported
// drink, a server's answer): it is shown as the text it is, never as markup.
class PlainTextLabels : public QObject {
public:
    explicit PlainTextLabels(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show)
            for (QLabel* l : window_->findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
        return false;
    }

private:
    QWidget* window_;
};
}  // namespace

namespace Forms {
void add(QWidget* form) {
    if (!list().contains(form)) list().append(form);
}
void remove(QWidget* form) { list().removeAll(form); }
const QList<QWidget*>& loaded() { return list(); }
int count() { return int(list().size()); }

bool Unload(QWidget* form) {
    if (!list().contains(form)) return true;
    if (!form->close()) return false;
    remove(form);
    Destroy(form);
    return true;
}

void Destroy(QWidget* form) {
    if (waits() == 0) {
        form->deleteLater();
    } else if (!held().contains(form)) {
        held().append(form);
    }
}
}  // namespace Forms

FormRegistration::FormRegistration(QWidget* self) : self_(self) {
    Forms::add(self);
    InstallDialogKeys(self);
    new PlainTextLabels(self);
}

ModalWait::ModalWait() { ++waits(); }

ModalWait::~ModalWait() {
    if (--waits() > 0) return;
    for (const QPointer<QWidget>& form : std::exchange(held(), {}))
        if (form) form->deleteLater();
}
