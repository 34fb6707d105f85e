#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
constexpr char requestWord[] = "activate";
constexpr qsizetype longestRequest = 4096;
constexpr int handOverMs = 800;

// A private per-user folder holds the socket; its name stands for the data folder.
QString serverNameFor(const QString &dataFolder)
{
    const QByteArray key = QDir(dataFolder).canonicalPath().toUtf8();
    const QString id = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("quorvel-") + id);
}

QString lockFileIn(const QString &dataFolder)
{
    QDir().mkpath(dataFolder);
    return QDir(dataFolder).filePath(QStringLiteral("instance.lock"));
}
}

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_lock(lockFileIn(dataFolder)), m_serverName(serverNameFor(dataFolder))
{
    // Never stale by age; the lock of a process that is gone is taken over.
    m_lock.setStaleLockTime(0);
    m_primary = m_lock.tryLock(0);
    if (!m_primary && m_lock.error() != QLockFile::LockFailedError) {
        // No lock can be taken at all (a folder that cannot be written): start rather
        // than refuse, since there is no running app to hand over to.
        qWarning("Cannot lock %s; starting without checking for a running app", qPrintable(dataFolder));
        m_primary = true;
    }
    if (!m_primary)
        return;

    // A socket left by a killed app is ours to replace: we hold the lock.
    QLocalServer::removeServer(m_serverName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_serverName))
        qWarning("Cannot listen for later launches at %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server.errorString()));
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > longestRequest)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(longestRequest).trimmed();
    socket->disconnectFromServer();
    if (!line.startsWith(requestWord))
        return;
    QByteArray token = line.mid(qsizetype(sizeof requestWord) - 1).trimmed();
    // An opaque token of printable ASCII; anything else is dropped, not passed on.
    for (char c : token) {
        if (c <= ' ' || c > '~') {
            token.clear();
            break;
        }
    }
    emit activationRequested(token);
}

bool SingleInstance::handOver(const QByteArray &activationToken) const
{
    // The running app may still be starting: it holds the lock before it listens.
    const QDeadlineTimer deadline(handOverMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    socket.write(QByteArray(requestWord) + ' ' + activationToken + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    socket.disconnectFromServer();
    return true;
}
