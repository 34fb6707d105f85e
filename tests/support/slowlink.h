#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// From inside a run of tools/slow-link: this process is on the client's side of the
// emulated link, and the server's side is entered for as long as a socket takes to open
// (a socket stays in the network it was made in).
namespace slowLink {
inline bool inRun()
{
    return !qEnvironmentVariableIsEmpty("QUORVEL_LINK_SERVER_NETNS");
}

inline QHostAddress serverAddress()
{
    return QHostAddress(qEnvironmentVariable("QUORVEL_LINK_SERVER_ADDRESS"));
}

// Calls make() with this thread in the server's network, and returns what it made.
template<typename Make>
auto onServerSide(Make make)
{
    const int own = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const QByteArray path = "/run/netns/" + qgetenv("QUORVEL_LINK_SERVER_NETNS");
    const int server = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    const bool entered = own >= 0 && server >= 0 && ::setns(server, CLONE_NEWNET) == 0;
    if (!entered)
        qFatal("cannot enter the server's network %s", path.constData());
    auto made = make();
    if (::setns(own, CLONE_NEWNET) != 0)
        qFatal("cannot come back from the server's network");
    ::close(server);
    ::close(own);
    return made;
}

// "3g" or "trickle", from now on.
inline bool setProfile(const QString &profile)
{
    return QProcess::execute(QStringLiteral(QUORVEL_SLOW_LINK), {QStringLiteral("profile"), profile}) == 0;
}
}
