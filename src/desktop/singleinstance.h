#pragma once

#include "instancelock.h"
#include "launchsocket.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <memory>

// One running app per data folder, where the browser profile lives: two browsers over
// one profile would race on its databases. The first launch holds the system's lock on
// instance.lock in the folder and answers on a local socket of the reader's own; a later
// launch that finds the lock held asks over that socket and hands over to the app that
// answers. When the lock cannot be had (a running app that does not answer, something in
// the lock's place that is not the app's to remove, a folder that takes no write), the
// launch still starts, keeping nothing: its profile lives in memory.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // How long a launch waits for a running app's answer before it starts on its own.
    static constexpr int answerMs = 500;
    // How long an app that has answered may take to read the request.
    static constexpr int handOverMs = 2000;

    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // Whether a running app answered: this launch hands over to it.
    bool foundRunningApp() const { return bool(m_runningApp); }
    // Whether this launch holds the data folder, and may keep its profile there.
    bool holdsDataFolder() const { return m_holdsDataFolder; }
    // For a later launch: asks the running app to bring its window forward, passing on
    // the launcher's activation token (Wayland's or X11's start-up id), if any; true once
    // the app has taken the request.
    bool handOver(const QByteArray &activationToken);

signals:
    // Another launch asked for the window; the token lets the window take the focus.
    void activationRequested(const QByteArray &activationToken);

private:
    // Connects to a running app and waits for its greeting until timeoutMs; while the
    // lock's holder may not listen yet, tries again until then.
    bool reachRunningApp(int timeoutMs, bool retry);
    void listen(bool replaceStale);

    InstanceLock m_lock;
    std::unique_ptr<SocketFolders> m_socketFolders;
    LaunchListener m_listener;
    std::unique_ptr<QLocalSocket> m_runningApp;
    bool m_holdsDataFolder = false;
};
