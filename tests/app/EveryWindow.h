#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// A window of the program, how a test opens it (the main window is given),
// and its default and cancel buttons as its design gives them.
struct ProgramWindow {
    const char* window;
    std::function<QWidget*(QWidget&)> open;
    QString defaultButton;  // empty: none
    QString cancelButton;   // empty: none
};

// Every window of the program, the main window first.
const QList<ProgramWindow>& EveryWindow();

// Opens every window as the user sees it, with no timer acting, and hands
// it to `check`; hides it again unless it is gone.
void ForEachShownWindow(QWidget& main, const std::function<void(QWidget&, const ProgramWindow&)>& check);
