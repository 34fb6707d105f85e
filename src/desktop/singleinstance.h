#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One running app per data folder, where the browser profile lives: two browsers over
// one profile would race on its databases. The first launch holds a lock file in the
// folder and listens on a local socket named after it; a later launch asks over that
// socket and hands over to the app that answers. The lock's content decides nothing:
// with no answer within answerMs the lock is stale, whatever it holds, and is taken over,
// unless a living process still holds it (the system's lock on the file, which no power
// cut or crash leaves behind).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // How long a launch waits for a running app to answer before it takes the lock over.
    static constexpr int answerMs = 500;
    // How long a launch waits in all for an app that holds the lock but does not answer
    // (one still starting), before it gives up.
    static constexpr int startingAppMs = 10000;

    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // Whether this launch holds the folder, or cannot lock it at all and found no app to
    // hand over to.
    bool isPrimary() const { return m_primary; }
    // For a later launch: asks the running app to bring its window forward, passing on
    // the launcher's activation token (Wayland's or X11's start-up id), if any; true once
    // the app has taken the request.
    bool handOver(const QByteArray &activationToken);

signals:
    // Another launch asked for the window; the token lets the window take the focus.
    void activationRequested(const QByteArray &activationToken);

private:
    // Connects to a running app within timeoutMs; false when none answers.
    bool reachRunningApp(int timeoutMs);
    // Takes over a lock no living process holds; one launch of several wins.
    bool takeOverStaleLock();
    void listen();
    void readRequest(QLocalSocket *socket);

    QLockFile m_lock;
    QString m_serverName;
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_runningApp;
    bool m_primary = false;
};
