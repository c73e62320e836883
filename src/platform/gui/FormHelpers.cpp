#include "FormHelpers.h"

#include "Forms.h"

#include <QDialog>
#include <QWindow>

void CenterOnOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner) return;
    window->winId();
    owner->winId();
    if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    // Before it is first shown the window has no frame yet: take the
    // owner's, which has the same decorations.
    const QRect outer = owner->frameGeometry();
    const QSize frame = outer.size() - owner->geometry().size();
    const QSize mine = window->isVisible() ? window->frameGeometry().size() : window->size() + frame;
    window->move(outer.center() - QPoint(mine.width() / 2, mine.height() / 2));
}

void UnloadOnClose(QDialog* dialog) {
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        Forms::remove(dialog);
        dialog->deleteLater();
    });
}
