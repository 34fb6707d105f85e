#include "singleinstance.h"

#include "ownfiles.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
constexpr char requestWord[] = "activate";
constexpr qsizetype longestRequest = 4096;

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
    // Never stale by age, nor by what the file says: by whether the app answers.
    m_lock.setStaleLockTime(0);
    const QDeadlineTimer deadline(startingAppMs);
    while (!m_primary) {
        if (m_lock.tryLock(0)) {
            m_primary = true;
        } else if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be taken at all (a folder that cannot be written, which the app
            // reports once it starts): start rather than refuse, unless an app already
            // runs; asked once, without waiting.
            if (reachRunningApp(0))
                return;
            m_primary = true;
        } else if (reachRunningApp(answerMs)) {
            return;
        } else if (takeOverStaleLock()) {
            m_primary = true;
        } else if (deadline.hasExpired()) {
            return; // a living process holds the lock and never answered
        }
    }
    listen();
}

bool SingleInstance::reachRunningApp(int timeoutMs)
{
    // The running app may still be starting: it holds the lock before it listens.
    const QDeadlineTimer deadline(timeoutMs);
    auto socket = std::make_unique<QLocalSocket>();
    while (true) {
        socket->connectToServer(m_serverName);
        if (socket->waitForConnected(int(deadline.remainingTime()))) {
            m_runningApp = std::move(socket);
            return true;
        }
        socket->abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

bool SingleInstance::takeOverStaleLock()
{
    // Launches that found the same stale lock take it over one at a time, under the guard
    // QLockFile's own stale removal uses: removing the lock by name could otherwise remove
    // the one another launch has just taken. The guard is held for a moment only, so one
    // older than a second was left by a launch that died holding it.
    QLockFile guard(m_lock.fileName() + QStringLiteral(".rmlock"));
    guard.setStaleLockTime(1000);
    if (!guard.tryLock(0))
        return false;
    // A link, fifo or empty folder in the lock's place is no lock; removing the lock
    // fails while a living process holds the system's lock on it.
    ownFiles::clearStray(m_lock.fileName());
    return m_lock.tryLock(0) || (m_lock.removeStaleLockFile() && m_lock.tryLock(0));
}

void SingleInstance::listen()
{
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

bool SingleInstance::handOver(const QByteArray &activationToken)
{
    // The app's answer is closing the connection once it has read the request; it may
    // still be starting, and reads only once its event loop runs.
    if (!m_runningApp)
        return false;
    const QDeadlineTimer deadline(startingAppMs);
    m_runningApp->write(QByteArray(requestWord) + ' ' + activationToken + '\n');
    if (!m_runningApp->waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (m_runningApp->state() != QLocalSocket::UnconnectedState) {
        if (!m_runningApp->waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired())
            return false;
        m_runningApp->readAll();
    }
    return true;
}
