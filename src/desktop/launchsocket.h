#pragma once

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

class QLocalSocket;

// Where the second launch's socket lives: a folder of the reader's own, owned by them,
// 0700 and opened without following links, so that no other user can make, take or reach
// the socket. The session's runtime folder when it is such a folder and takes writes;
// the app's own folder in its data folder in any case. The folders stay open, and the
// socket is addressed through them (/proc/self/fd), so a long path never overflows the
// socket address and nothing can swap a folder after its check.
class SocketFolders
{
public:
    explicit SocketFolders(const QString &dataFolder);
    ~SocketFolders();
    SocketFolders(const SocketFolders &) = delete;
    SocketFolders &operator=(const SocketFolders &) = delete;

    // Where the socket may be, best first: an app listens at the first, a launch asks at
    // each (the runtime folder may be made, or unset, between two launches).
    QStringList addresses() const { return m_addresses; }

private:
    void add(int fd, const QString &name);

    QList<int> m_fds;
    QStringList m_addresses;
};

namespace launchSocket {
// The first line a running app sends each launch that connects: proof that it is alive,
// where a stopped one's socket still takes connections.
inline constexpr char greeting[] = "quorvel\n";
inline constexpr char requestWord[] = "activate";

// Whether the process at the other end of a connected socket runs as this user (SO_PEERCRED).
bool peerIsThisUser(const QLocalSocket &socket);
}

// Answers later launches from a thread of its own, so that the answer comes at once even
// while the app is still loading its window.
class LaunchListener : public QThread
{
    Q_OBJECT

public:
    ~LaunchListener() override;
    // Starts listening at address; false, with the error logged, when it cannot.
    bool listen(const QString &address);

signals:
    // A launch asked for the window; the token lets the window take the focus.
    void activationRequested(const QByteArray &activationToken);

protected:
    void run() override;

private:
    void answer(QLocalSocket *socket);

    QString m_address;
    QString m_error;
    bool m_listening = false;
    QSemaphore m_started;
};
