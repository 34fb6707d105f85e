#pragma once

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QThread>

class QLocalSocket;

// Where the second launch's socket lives: a folder of the reader's own, owned by them,
// 0700 and opened without following links, so that no other user can make, take or reach
// the socket. The session's runtime folder when it is such a folder and takes writes;
// otherwise one the app makes in its data folder. The folder stays open, and the socket
// is addressed through it (/proc/self/fd), so a long path never overflows the socket
// address and nothing can swap the folder after the check.
class SocketFolder
{
public:
    explicit SocketFolder(const QString &dataFolder);
    ~SocketFolder();
    SocketFolder(const SocketFolder &) = delete;
    SocketFolder &operator=(const SocketFolder &) = delete;

    // The socket's address for QLocalServer and QLocalSocket; empty without a usable folder.
    QString address() const { return m_address; }

private:
    int m_fd = -1;
    QString m_address;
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
