#pragma once
#include <QString>
#include <functional>

// Starts a program in a window of its own and returns at once; false when it
// cannot be started (no such file, not a program).
bool StartProgram(const QString& path);
// Tests record the programs started instead of starting them; pass nullptr
// to start them again.
void SetStartProgramHook(std::function<bool(const QString&)> hook);
