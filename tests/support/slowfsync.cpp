// Preloaded into the app under test: fsync and fdatasync of a file or folder under one
// folder are told in a log, a line of its path and size each, before they are slowed (a
// file not yet named, as Qt's temporary files begin, has the path of its folder and #inode). A test reads there
// which step of a write the app is at, and has the delay's time to act within it.
//   QUORVEL_SLOW_FSYNC_UNDER  the folder (its real path)
//   QUORVEL_SLOW_FSYNC_MS     the delay
//   QUORVEL_SLOW_FSYNC_LOG    the log

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
void slowed(int fd)
{
    const char *under = std::getenv("QUORVEL_SLOW_FSYNC_UNDER");
    const char *log = std::getenv("QUORVEL_SLOW_FSYNC_LOG");
    if (!under || !log)
        return;
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    const size_t underLength = std::strlen(under);
    if (std::strncmp(path, under, underLength) != 0 || (path[underLength] != '\0' && path[underLength] != '/'))
        return;
    struct stat info;
    const long long size = ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
    const std::string line = std::string(path) + '\t' + std::to_string(size) + '\n';
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out >= 0) {
        if (::write(out, line.data(), line.size()) < 0) {
            // the test then waits in vain and says so
        }
        ::close(out);
    }
    const char *delay = std::getenv("QUORVEL_SLOW_FSYNC_MS");
    const long ms = delay ? std::atol(delay) : 0;
    const timespec pause{ms / 1000, (ms % 1000) * 1000000};
    ::nanosleep(&pause, nullptr);
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
}

extern "C" int fsync(int fd)
{
    slowed(fd);
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    slowed(fd);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}
