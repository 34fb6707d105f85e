#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QThread>

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_lock(dataFolder)
{
    connect(&m_listener, &LaunchListener::activationRequested, this, &SingleInstance::activationRequested);
    const InstanceLock::Result lock = m_lock.take();
    // After the lock, which makes the data folder the socket's folder may live in.
    m_socketFolders = std::make_unique<SocketFolders>(dataFolder);
    switch (lock) {
    case InstanceLock::Result::Taken:
        // An app that started while the lock could not be had may still run over this
        // folder; it is the one the reader has on screen. Asked once, without waiting.
        if (reachRunningApp(answerMs, false))
            return;
        m_holdsDataFolder = true;
        listen(true);
        return;
    case InstanceLock::Result::HeldElsewhere:
        if (reachRunningApp(answerMs, true))
            return;
        qWarning("quorvel is already running with this data folder but does not answer; this run keeps the browser's data in memory");
        return;
    case InstanceLock::Result::Unusable:
        // An app already running over this folder (one that could not lock it either)
        // is handed over to; asked once, without waiting for one to start.
        if (reachRunningApp(answerMs, false))
            return;
        if (!m_lock.error().isEmpty())
            qWarning("Cannot lock %s; this run keeps the browser's data in memory", qPrintable(m_lock.error()));
        listen(false);
        return;
    }
}

bool SingleInstance::reachRunningApp(int timeoutMs, bool retry)
{
    const QStringList addresses = m_socketFolders->addresses();
    if (addresses.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const qsizetype greetingSize = qsizetype(sizeof launchSocket::greeting) - 1;
    while (true) {
        for (const QString &address : addresses) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(address);
            if (!socket->waitForConnected(int(deadline.remainingTime())) || !launchSocket::peerIsThisUser(*socket))
                continue;
            // A stopped app's socket still takes the connection; only a living one greets.
            while (socket->bytesAvailable() < greetingSize && socket->waitForReadyRead(int(deadline.remainingTime()))) {
            }
            if (socket->read(greetingSize) == launchSocket::greeting) {
                m_runningApp = std::move(socket);
                return true;
            }
        }
        if (!retry || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

void SingleInstance::listen(bool replaceStale)
{
    const QStringList addresses = m_socketFolders->addresses();
    if (addresses.isEmpty())
        return;
    const QString &address = addresses.constFirst();
    // A socket left by a killed app is ours to replace once we hold the lock; without
    // the lock, only a free place is taken.
    if (replaceStale)
        QLocalServer::removeServer(address);
    else if (QFileInfo::exists(address))
        return;
    m_listener.listen(address);
}

bool SingleInstance::handOver(const QByteArray &activationToken)
{
    // The app's answer is closing the connection once it has read the request.
    if (!m_runningApp)
        return false;
    const QDeadlineTimer deadline(handOverMs);
    m_runningApp->write(QByteArray(launchSocket::requestWord) + ' ' + activationToken + '\n');
    if (!m_runningApp->waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (m_runningApp->state() != QLocalSocket::UnconnectedState) {
        if (!m_runningApp->waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired())
            return false;
        m_runningApp->readAll();
    }
    return true;
}
