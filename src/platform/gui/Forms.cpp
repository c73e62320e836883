#include "Forms.h"

#include "DialogKeys.h"

namespace {
QList<QWidget*>& list() {
    static QList<QWidget*> l;
    return l;
}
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
    form->deleteLater();
    return true;
}
}  // namespace Forms

FormRegistration::FormRegistration(QWidget* self) : self_(self) {
    Forms::add(self);
    InstallDialogKeys(self);
}
