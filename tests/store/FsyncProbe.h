#pragma once
// Stands in for fsync(2) in the test program that includes it (include it in
// one file per test program): every flush still reaches the kernel, but the
// test sees which files and folders were flushed and can make chosen ones
// fail as a failing disk would.

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace fsyncProbe {

inline std::mutex mutex;
inline QStringList flushed;                         // canonical paths, in order
inline std::function<bool(const QString&)> failing; // paths whose flush fails with EIO

// Records flushes and injects failures while it lives.
struct Scope {
    explicit Scope(std::function<bool(const QString&)> fail = {})
    {
        std::lock_guard lock(mutex);
        flushed.clear();
        failing = std::move(fail);
    }
    ~Scope()
    {
        std::lock_guard lock(mutex);
        failing = {};
    }
    QStringList paths() const
    {
        std::lock_guard lock(mutex);
        return flushed;
    }
};

} // namespace fsyncProbe

extern "C" int fsync(int fd)
{
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), link, sizeof link);
    const QString path = n > 0 ? QFile::decodeName(QByteArray(link, int(n))) : QString();
    {
        std::lock_guard lock(fsyncProbe::mutex);
        fsyncProbe::flushed.append(path);
        if (fsyncProbe::failing && fsyncProbe::failing(path)) {
            errno = EIO;
            return -1;
        }
    }
    return int(::syscall(SYS_fsync, fd));
}
