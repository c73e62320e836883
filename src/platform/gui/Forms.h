#pragma once
#include <QList>
#include <QWidget>

// The loaded windows, in load order, hidden ones included. Each window
// exists once: it is created on first reference and, once unloaded, created
// afresh by the next one.
namespace Forms {
void add(QWidget* form);
void remove(QWidget* form);
const QList<QWidget*>& loaded();
int count();
// Closes the window; when it agrees, it leaves the list at once and is
// deleted later. Returns whether it was unloaded.
bool Unload(QWidget* form);
// Deletes an unloaded window once no handler waits on a modal dialog or box
// (ModalWait below): at once if none does.
void Destroy(QWidget* form);

template <class T>
T* find() {
    for (QWidget* w : loaded())
        if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

template <class T>
T& get() {
    if (T* t = find<T>()) return *t;
    return *new T();
}
}  // namespace Forms

// Held while a handler waits on a modal dialog or message box. A window
// unloaded meanwhile (a screen reader can press its buttons under the
// dialog) is gone from the loaded windows at once but deleted only when the
// last wait has ended: the handler that waits comes back to a live window,
// and a dialog the window owns is never deleted under its own event loop.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};

// Base for every window: joins the loaded windows when created, leaves when
// unloaded or destroyed. Its Enter and Esc follow the one rule of every
// window (DialogKeys.h).
class FormRegistration {
public:
    explicit FormRegistration(QWidget* self);
    ~FormRegistration() { Forms::remove(self_); }

private:
    QWidget* self_;
};
