#pragma once
#include <exception>
#include <functional>
#include <utility>

// Every event handler runs through Guard: an unexpected failure never ends the
// program; it is reported in a message box after the registered clean-up
// (re-enabling the main menus a list load had disabled) has run.
void ReportFailure(const std::exception* error);
void SetFailureCleanup(std::function<void()> cleanup);

// Runs one handler now, under the guard.
template <class F>
void RunGuarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ReportFailure(&e);
    } catch (...) {
        ReportFailure(nullptr);
    }
}

// A guarded slot without arguments (the signal's arguments are dropped).
template <class F>
auto Guard(F handler) {
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}
