#pragma once
#include <QDir>
#include <QFile>
#include <sched.h>
#include <sys/mount.h>

// A real full disk: a 16 KB tmpfs at `dir`, mounted in a mount namespace of
// this test process only. `mounted` is false when the process may not mount;
// the test is then skipped.
struct SmallDisk {
    QString dir;
    bool mounted;
    explicit SmallDisk(const QString& d, unsigned long flags = 0) : dir(d), mounted(QDir().mkpath(d) && mount(flags)) {}
    ~SmallDisk() {
        if (mounted) umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    bool mount(unsigned long flags) const {
        static const bool own =
            unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return own && ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", flags, "size=16k") == 0;
    }
};
