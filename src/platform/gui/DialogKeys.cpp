/*
 * Gives Enter and Esc their dialog meaning through one event filter object per window.
 * InstallDialogKeys creates that object as a child named "DialogKeys", so a second install on the
 * same window adds nothing. Cancel buttons carry a dynamic property, which the filter looks up
 * when Esc arrives. Each time the window is shown, the filter clears auto-default on its push
 * buttons.
 */
#include "DialogKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {
const char* const CancelProperty = "cancelButton";

// The keypad's Enter carries KeypadModifier, which is masked off so it still counts. Enter with
// Shift or Ctrl does not.
bool isEnter(const QKeyEvent* e) {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}
bool isEscape(const QKeyEvent* e) { return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier; }

// A cell editor lives inside an item view's viewport.
bool insideItemView(const QWidget* w, const QWidget* window) {
    // Walks from the widget's parent up to, but not including, the window. A null focus widget
    // gives false.
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// findChildren also reaches buttons inside nested windows. The window check keeps only this
// window's own buttons, and the first match is returned.
template <class Pred>
QPushButton* findButton(QWidget* window, Pred pred) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && pred(b)) return b;
    return nullptr;
}

// A missing, hidden or disabled button is left alone.
void press(QAbstractButton* b) {
    if (b && b->isVisibleTo(b->window()) && b->isEnabled()) b->click();
}

class DialogKeys : public QObject {
public:
    explicit DialogKeys(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("DialogKeys"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Show) {
            // A dialog makes its first auto-default button the default when
            // shown; only the button the window marks is.
            for (QPushButton* b : window_->findChildren<QPushButton*>()) b->setAutoDefault(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = window_->focusWidget();
        if (isEnter(key)) {
            if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) return false;
            // The key is consumed here so that no button is pressed while a cell is being edited.
            if (insideItemView(focus, window_)) return true;
            if (auto* button = qobject_cast<QPushButton*>(focus)) {
                press(button);
                return true;
            }
            press(findButton(window_, [](QPushButton* b) { return b->isDefault(); }));
            return true;
        }
        if (isEscape(key)) {
            if (insideItemView(focus, window_)) return true;
            QPushButton* cancel = findButton(window_, [](QPushButton* b) { return IsCancelButton(b); });
            // A visible but disabled cancel button hands Esc on to the window's own key handling.
            // A missing or hidden one just swallows it.
            if (cancel && cancel->isVisibleTo(window_) && !cancel->isEnabled()) return false;
            press(cancel);
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
};
}  // namespace

void InstallDialogKeys(QWidget* window) {
    // Only direct children are searched, by object name, so the check finds exactly the object the
    // constructor names.
    if (!window->findChild<QObject*>(QStringLiteral("DialogKeys"), Qt::FindDirectChildrenOnly))
        new DialogKeys(window);
}

// Stored as a dynamic property on the button, which IsCancelButton reads back.
void SetCancelButton(QAbstractButton* button) { button->setProperty(CancelProperty, true); }

bool IsCancelButton(const QAbstractButton* button) { return button->property(CancelProperty).toBool(); }
