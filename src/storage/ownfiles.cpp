/*
 * Handles paths where something other than the expected file may sit, such as a link, a fifo or a
 * folder. kindAt sorts what is there without following links, and the clearing and removing
 * functions decide by its answer. read and fileSize test for a regular file themselves, while
 * replace goes through a temporary file and a rename.
 */
#include "ownfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum class Kind { Missing, File, Folder, Other };

Kind kindAt(const QString &path)
{
    struct stat info;
    // A failure other than a missing entry, such as a denied search, counts as Other; the caller's
    // unlink then reports whether the place can be cleared.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}
}

namespace ownFiles {

bool clearStray(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kindAt(path)) {
    case Kind::Missing:
    case Kind::File:
        return true;
    case Kind::Folder:
        return ::rmdir(native.constData()) == 0;
    case Kind::Other:
        // An entry that vanished since kindAt looked has left the place free, which counts as
        // success.
        return ::unlink(native.constData()) == 0 || errno == ENOENT;
    }
    return false;
}

void discard(const QString &path)
{
    // clearStray leaves a regular file in place, so that kind is removed here.
    if (kindAt(path) == Kind::File)
        QFile::remove(path);
    else
        clearStray(path);
}

qint64 fileSize(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

std::optional<QByteArray> read(const QString &path, qint64 maxBytes)
{
    // No link followed, and a fifo neither blocks the open nor is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    QFile file;
    // The open descriptor is tested, not the path, so the answer holds for the very file that is
    // read. QFile owns the descriptor once its open succeeds; until then this branch must close
    // it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // The file may have grown since fstat, so the limit is tested again on the bytes read.
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool replace(const QString &path, const QByteArray &bytes)
{
    // QSaveFile would write through a link at path into the file it names.
    QTemporaryFile written(path + QStringLiteral(".XXXXXX.part"));
    // The temporary file lies in the same folder, as a rename cannot cross file systems. Qt's
    // buffer must be flushed before fsync, which sees just what the kernel holds.
    if (!written.open() || written.write(bytes) != bytes.size() || !written.flush()
        || ::fsync(written.handle()) != 0)
        return false;
    if (::rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    written.setAutoRemove(false);
    // The rename itself is kept only once the folder is synced.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    // False at this point means the folder was not synced, though the new file is already at path.
    return synced;
}

bool ownFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat behind;
    // stat follows a link and kindAt does not: a link to a folder is Other with a folder behind it
    // and stays, while a dangling link is unlinked and mkpath makes a folder there.
    const bool folderBehind = ::stat(native.constData(), &behind) == 0 && S_ISDIR(behind.st_mode);
    const Kind kind = kindAt(path);
    if (kind == Kind::Other && !folderBehind && ::unlink(native.constData()) != 0)
        return false;
    return kind != Kind::File && QDir().mkpath(path) && QFileInfo(path).isDir();
}

void removeOwnStrays(const QDir &folder, bool (*isOwn)(const QString &name), const QStringList &keep)
{
    // System brings in fifos, sockets and dangling links, which a plain listing leaves out.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString path = folder.filePath(entry);
        if (isOwn(entry) && (!keep.contains(entry) || kindAt(path) != Kind::File))
            discard(path);
    }
}

}
