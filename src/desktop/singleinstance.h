#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One running app per data folder, where the browser profile lives: two browsers over
// one profile would race on its databases. The first launch holds a lock file in the
// folder and listens on a local socket named after it; a later launch hands over to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // Whether this launch holds the folder. A lock left by a killed app is taken over.
    bool isPrimary() const { return m_primary; }
    // For a later launch: asks the running app to bring its window forward, passing on
    // the launcher's activation token (Wayland's or X11's start-up id), if any.
    bool handOver(const QByteArray &activationToken) const;

signals:
    // Another launch asked for the window; the token lets the window take the focus.
    void activationRequested(const QByteArray &activationToken);

private:
    void readRequest(QLocalSocket *socket);

    QLockFile m_lock;
    QString m_serverName;
    QLocalServer m_server;
    bool m_primary = false;
};
