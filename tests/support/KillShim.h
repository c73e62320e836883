#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// A file layer under the database engine that ends this process with
// SIGKILL just before its `killAt`-th change to a file on disk (a write,
// truncation, sync or deletion of the database or its journal), counting
// only once armed: what a power cut or kill -9 leaves at that step. For a
// child process only.
namespace KillShim {
inline sqlite3_vfs*& real() {
    static sqlite3_vfs* v = nullptr;
    return v;
}
inline int& killAt() {
    static int n = 0;
    return n;
}
inline int& steps() {
    static int n = 0;
    return n;
}
inline bool& armed() {
    static bool on = false;
    return on;
}
inline void step() {
    if (armed() && ++steps() == killAt()) kill(getpid(), SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};
inline sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

inline int xClose(sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); }
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), b, n, o); }
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    step();
    return in(f)->pMethods->xWrite(in(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    step();
    return in(f)->pMethods->xTruncate(in(f), s);
}
inline int xSync(sqlite3_file* f, int flags) {
    step();
    return in(f)->pMethods->xSync(in(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); }
inline int xLock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); }
inline int xFileControl(sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); }
inline int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }

// Version 1: no shared memory or memory mapping, which a rollback journal
// does not need.
inline const sqlite3_io_methods Methods = {1,       xClose,  xRead,   xWrite,  xTruncate,    xSync,       xFileSize,
                                           xLock,   xUnlock, xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
                                           nullptr, nullptr, nullptr, nullptr, nullptr,      nullptr};

inline int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->inner, 0, size_t(real()->szOsFile));
    const int rc = real()->xOpen(real(), name, file->inner, flags, outFlags);
    file->base.pMethods = file->inner->pMethods ? &Methods : nullptr;
    (void)vfs;
    return rc;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    step();
    return real()->xDelete(real(), name, syncDir);
}
inline int xAccess(sqlite3_vfs*, const char* n, int f, int* r) { return real()->xAccess(real(), n, f, r); }
inline int xFullPathname(sqlite3_vfs*, const char* n, int s, char* o) { return real()->xFullPathname(real(), n, s, o); }
inline void* xDlOpen(sqlite3_vfs*, const char* n) { return real()->xDlOpen(real(), n); }
inline void xDlError(sqlite3_vfs*, int n, char* m) { real()->xDlError(real(), n, m); }
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return real()->xDlSym(real(), h, s); }
inline void xDlClose(sqlite3_vfs*, void* h) { real()->xDlClose(real(), h); }
inline int xRandomness(sqlite3_vfs*, int n, char* o) { return real()->xRandomness(real(), n, o); }
inline int xSleep(sqlite3_vfs*, int us) { return real()->xSleep(real(), us); }
inline int xCurrentTime(sqlite3_vfs*, double* t) { return real()->xCurrentTime(real(), t); }

// Makes the shim the engine's default file layer, to die at step `at`.
inline void install(int at) {
    static sqlite3_vfs vfs{};
    real() = sqlite3_vfs_find(nullptr);
    killAt() = at;
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(File)) + real()->szOsFile;
    vfs.mxPathname = real()->mxPathname;
    vfs.zName = "killshim";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    sqlite3_vfs_register(&vfs, 1);
}

// Runs `run` in a child process on a fresh copy of the database file at
// `path` as it is now (no connection may hold it open), killed at its first, second, ... change on disk, until a
// run gets through. `run` returns whether it did what it should (the child
// ends with 0, else 2); `check` is called after each run, once the child
// has ended, with whether it was killed.
inline void EachKill(const QString& path, const std::function<bool()>& run, const std::function<void(bool killed)>& check) {
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        QFile::remove(path + "-journal");
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(bytes);
        copy.close();

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            install(at);
            bool ok = false;
            try {
                ok = run();
            } catch (...) {
            }
            _exit(ok ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        check(killed);
        if (!killed) return;
    }
}
}  // namespace KillShim
