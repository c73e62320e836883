/*
 * Reports a handler's failure in an error box, after the one clean-up set by SetFailureCleanup; a
 * later call replaces it.
 */
#include "HandlerGuard.h"

#include "MsgBox.h"
#include "RuntimeError.h"

namespace {
std::function<void()>& cleanup() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void SetFailureCleanup(std::function<void()> f) { cleanup() = std::move(f); }

void ReportFailure(const std::exception* error) {
    // A failing clean-up is swallowed so the report itself still shows.
    try {
        if (cleanup()) cleanup()();
    } catch (...) {
    }
    QString text;
    if (auto* rt = dynamic_cast<const RuntimeError*>(error))
        text = QStringLiteral("Run-time error '%1':\n\n%2").arg(rt->number()).arg(rt->description());
    else if (error)
        text = QString::fromLocal8Bit(error->what());
    else
        text = QStringLiteral("An unexpected error occurred.");
    ErrorBox(text);
}
