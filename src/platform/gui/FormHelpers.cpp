#include "FormHelpers.h"

#include "Forms.h"

#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace {
// Watches the window for its first show, places it, and goes.
class FirstShowPlacer : public QObject {
public:
    FirstShowPlacer(QWidget* window, std::function<QWidget*()> owner) : QObject(window), owner_(std::move(owner)) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            CenterOnOwner(static_cast<QWidget*>(watched), owner_());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::function<QWidget*()> owner_;
};
}  // namespace

void CenterOnOwner(QWidget* window, QWidget* owner) {
    if (!window || !owner || !owner->isVisible()) return;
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

namespace {
void unload(QDialog* dialog) {
    Forms::remove(dialog);
    Forms::Destroy(dialog);
}

// A close the dialog accepts unloads it, shown or not: a dialog that is not
// on screen accepts a close without finishing, so finished() alone misses it.
class CloseUnloader : public QObject {
public:
    explicit CloseUnloader(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != dialog_ || e->type() != QEvent::Close || handling_) return false;
        handling_ = true;
        // The dialog's own handler decides first (it may refuse).
        static_cast<QObject*>(dialog_)->event(e);
        handling_ = false;
        if (e->isAccepted()) unload(dialog_);
        return true;
    }

private:
    QDialog* dialog_;
    bool handling_ = false;
};
}  // namespace

void UnloadOnClose(QDialog* dialog) {
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] { unload(dialog); });
    dialog->installEventFilter(new CloseUnloader(dialog));
}

void SetUpWindow(QWidget* window, const WindowSetup& setup, const std::function<QWidget*()>& owner) {
    if (setup.flags) window->setWindowFlags(*setup.flags);
    if (setup.size.isValid()) {
        if (window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
            window->setFixedSize(setup.size);
        else
            window->resize(setup.size);
    }
    QWidget* const main = owner();
    if (setup.ownerIcon && main) window->setWindowIcon(main->windowIcon());
    switch (setup.placement) {
    case WindowSetup::CentredWhenShown: CenterOnOwnerWhenShown(window, owner); break;
    case WindowSetup::CentredNow: CenterOnOwner(window, main); break;
    case WindowSetup::Kept: break;
    }
}

void CenterOnOwnerWhenShown(QWidget* window, std::function<QWidget*()> owner) {
    window->installEventFilter(new FirstShowPlacer(window, std::move(owner)));
}
