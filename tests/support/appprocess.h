#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The real executable, built against the fixture server's start page, run as a reader
// runs it: its own process, with its data, cache and config under a home folder.
class AppProcess
{
public:
    // With a user id, the app runs as that user. The engine's sandbox stays as the runner
    // set it: inside a chroot no process may make the user namespace it is built on.
    explicit AppProcess(const QString &home, const QProcessEnvironment &extra = {}, std::optional<uint> userId = {});
    ~AppProcess();

    qint64 pid() const { return m_process.processId(); }
    void sendSignal(int signalNumber) const;
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // True once the process has ended with the given status, not by a signal.
    bool exitedWith(int code) const;
    // Ends the process with SIGTERM (after the test's own checks) and waits for it.
    void end();

private:
    QProcess m_process;
};
