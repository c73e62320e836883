#pragma once

class QWidget;

enum class ConnectionCheck { Reachable, Unreachable, Stopped };

// The connection check made from a window, waited for as the update run
// waits for its requests: the program goes on painting meanwhile, and Esc
// or the window's close box stops the wait at once (Stopped). The window
// must disable what could close it while it waits, and may be gone when
// this returns.
ConnectionCheck CheckConnectionFrom(QWidget* window);
