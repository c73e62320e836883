#pragma once
#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process can grow past `bytes`: the
// kernel's file-size limit makes every write beyond it fail, as a full disk
// does, without a mount or special rights.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 256) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};
