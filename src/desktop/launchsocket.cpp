#include "launchsocket.h"

#include "ownfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Bounds both what may pile up without a line end and how much of a line is read.
constexpr qsizetype longestRequest = 4096;

// The folder at path itself, not a link to one; -1 if there is none.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// fd, if its folder is this user's own, private and takes writes; else it is closed: -1.
int keptIfPrivate(int fd)
{
    struct stat info;
    if (fd >= 0
        && (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0
            || ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder at path, if it is this user's own, private and takes writes; -1 otherwise.
int openPrivateFolder(const QString &path)
{
    return keptIfPrivate(openFolder(path));
}

// The app's own folder for the socket in its data folder, made private: mkpath leaves it
// as the reader's umask has it.
int openOwnFolder(const QString &path)
{
    if (!ownFiles::ownFolder(path))
        return -1;
    const int fd = openFolder(path);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid())
        ::fchmod(fd, 0700);
    return keptIfPrivate(fd);
}
}

// The data folder must exist by now: canonicalPath() is empty for a missing one, and the key would
// then no longer tell data folders apart.
SocketFolders::SocketFolders(const QString &dataFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        // One socket per data folder among the session's.
        const QByteArray key = QDir(dataFolder).canonicalPath().toUtf8();
        add(openPrivateFolder(runtime),
            QStringLiteral("quorvel-")
                + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20)));
    }
    add(openOwnFolder(QDir(dataFolder).filePath(QStringLiteral("runtime"))), QStringLiteral("instance"));
}

SocketFolders::~SocketFolders()
{
    for (int fd : std::as_const(m_fds))
        ::close(fd);
}

void SocketFolders::add(int fd, const QString &name)
{
    if (fd < 0)
        return;
    m_fds << fd;
    // Descriptor 7 and name "instance" give /proc/self/fd/7/instance. Such an address holds only
    // in this process and only while the descriptor stays open.
    m_addresses << QStringLiteral("/proc/self/fd/%1/%2").arg(fd).arg(name);
}

bool launchSocket::peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
}

LaunchListener::~LaunchListener()
{
    quit();
    wait();
}

// Blocks until run() has tried to listen. The semaphore also orders the threads: m_listening and
// m_error are written before its release and read after the acquire.
bool LaunchListener::listen(const QString &address)
{
    m_address = address;
    start();
    m_started.acquire();
    if (!m_listening)
        qWarning("Cannot listen for later launches at %s: %s", qPrintable(address), qPrintable(m_error));
    return m_listening;
}

void LaunchListener::run()
{
    QLocalServer server;
    m_listening = server.listen(m_address);
    m_error = server.errorString();
    m_started.release();
    if (!m_listening)
        return;
    // With the server as context the lambda runs in this thread; the LaunchListener object itself
    // belongs to the thread that made it.
    connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
        while (QLocalSocket *socket = server.nextPendingConnection())
            answer(socket);
    });
    exec();
}

void LaunchListener::answer(QLocalSocket *socket)
{
    // Never a word to, nor a request from, another user's process.
    if (!launchSocket::peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(launchSocket::greeting);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestRequest)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(longestRequest).trimmed();
        // Closing the connection is the reply that SingleInstance::handOver() waits for, so it
        // comes before the request is judged.
        socket->disconnectFromServer();
        if (!line.startsWith(launchSocket::requestWord))
            return;
        // sizeof counts the closing zero, hence the 1 taken off: "activate abc" is cut after 8
        // characters and trimmed to "abc".
        QByteArray token = line.mid(qsizetype(sizeof launchSocket::requestWord) - 1).trimmed();
        // An opaque token of printable ASCII; anything else is dropped, not passed on.
        for (char c : token) {
            if (c <= ' ' || c > '~') {
                token.clear();
                break;
            }
        }
        // Emitted even with an empty token: the launch still asked for the window.
        emit activationRequested(token);
    });
}
