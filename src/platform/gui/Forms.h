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
