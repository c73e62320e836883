/*
 * Runs the program's connection check on behalf of a window while the event loop keeps running,
 * and lets the user end the wait. While it lives, StopRequest filters every event of the
 * application but acts only on events for widgets inside the given window, and it records a
 * request to stop. CheckConnectionFrom polls that request, and a guard that notices the window
 * being destroyed, from the callback it gives CheckInternet.
 */
#include "ConnectionWait.h"

#include "MainServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
// Takes Esc in the window, and its close box, as a request to stop.
class StopRequest : public QObject {
public:
    explicit StopRequest(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~StopRequest() override { qApp->removeEventFilter(this); }
    bool requested() const { return requested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The QPointer becomes null once the window is destroyed; events for other windows always
        // pass through untouched.
        if (!widget || !window_ || widget->window() != window_) return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only Esc with no modifiers is taken; Shift+Esc and other keys reach the widget as
            // usual.
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
            requested_ = true;
            return true;
        }
        if (event->type() == QEvent::Close && widget == window_) {
            // The window closes once the wait has ended, not under it.
            requested_ = true;
            // Ignoring the close keeps the window open, and returning true stops the event from
            // reaching it.
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool requested_ = false;
};
}  // namespace

ConnectionCheck CheckConnectionFrom(QWidget* window) {
    // Becomes null if the window is destroyed during processEvents.
    QPointer<QWidget> alive(window);
    StopRequest stop(window);
    const bool reachable = CheckInternet([&] {
        // Each call handles pending events for up to 20 ms, then tells the check whether it may go
        // on waiting.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        return alive && !stop.requested();
    });
    // A stop or a destroyed window wins over any result the check reached.
    if (!alive || stop.requested()) return ConnectionCheck::Stopped;
    return reachable ? ConnectionCheck::Reachable : ConnectionCheck::Unreachable;
}
