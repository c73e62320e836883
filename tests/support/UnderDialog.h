#pragma once
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

// Shows the window as the active one, as a click into it leaves it: the
// owner of the dialogs its handlers open. False when it did not become so.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    return QApplication::activeWindow() == window;
}

// Runs `handler`, which waits on a real modal dialog or message box. Once
// that is up, `closeWindow` closes the handler's window under it (as a
// screen reader can, pressing the window's own buttons), the dialog's event
// loop runs on for a moment, and the dialog is then dismissed. Returns the
// class of the dialog that was up, "" when none came up. Run under the
// sanitizers, a window deleted too early shows there.
inline QString CloseUnderDialog(const std::function<void()>& handler, const std::function<void()>& closeWindow) {
    QString shown;
    QPointer<QDialog> dialog;
    QTimer dismiss;
    dismiss.setSingleShot(true);
    dismiss.setInterval(50);
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
        if (dialog) dialog->reject();
    });
    QTimer close;
    close.setSingleShot(true);
    int tries = 0;
    QObject::connect(&close, &QTimer::timeout, [&] {
        dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++tries < 200) close.start(10);
            return;
        }
        shown = QString::fromLatin1(dialog->metaObject()->className());
        closeWindow();
        dismiss.start();
    });
    close.start(0);
    handler();
    return shown;
}
