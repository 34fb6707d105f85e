#include "instancelock.h"

#include "ownfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int guardWaitMs = 500;

// The data folder's own system lock, held while a launch clears and takes the lock file:
// two launches that both found a stray there would otherwise each remove what the other
// has just made. Nothing planted in the folder can block it. A folder that takes no lock
// (some network file systems) goes unguarded.
class FolderGuard
{
public:
    explicit FolderGuard(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const QDeadlineTimer deadline(guardWaitMs);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                return;
            if (deadline.hasExpired()) {
                m_blocked = true;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~FolderGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Another launch holds the guard and never lets go (one stopped midway).
    bool blocked() const { return m_blocked; }

private:
    int m_fd;
    bool m_blocked = false;
};
}

InstanceLock::InstanceLock(const QString &dataFolder) : m_folder(dataFolder) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::take()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("instance.lock"));
    const auto unusable = [&](const QString &why) {
        m_error = path + QStringLiteral(": ") + why;
        return Result::Unusable;
    };
    // A folder that cannot be made is the reader's to hear of, from the write probe.
    if (!QDir().mkpath(m_folder))
        return Result::Unusable;
    const FolderGuard guard(m_folder);
    if (guard.blocked())
        return unusable(QStringLiteral("another launch holds the folder"));
    // A link, fifo or empty folder in the lock's place is no lock; a folder with contents
    // is not the app's to delete.
    if (!ownFiles::clearStray(path))
        return unusable(QStringLiteral("something else is in its place"));
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // Another user's file (left by a run as root), or one on a read-only disk, is locked
    // all the same, read-only.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // None there, and none can be made: the folder takes no write, which the write probe tells.
    if (fd < 0 && errno == ENOENT)
        return Result::Unusable;
    if (fd < 0)
        return unusable(qt_error_string(errno));
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unusable(QStringLiteral("not a regular file"));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : unusable(qt_error_string(error));
    }
    m_fd = fd;
    // For a person who looks; nothing reads it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    return Result::Taken;
}
