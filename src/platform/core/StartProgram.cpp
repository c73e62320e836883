#include "StartProgram.h"

#include <QFileInfo>
#include <QProcess>

namespace {
std::function<bool(const QString&)>& hook() {
    static std::function<bool(const QString&)> h;
    return h;
}
}  // namespace

bool StartProgram(const QString& path) {
    if (hook()) return hook()(path);
    // No shell: the path is the program itself, whatever characters it holds.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    return QProcess::startDetached(path, {});
}

void SetStartProgramHook(std::function<bool(const QString&)> h) { hook() = std::move(h); }
