/*
 * Starts the real application as a child process with its own data, cache and config folders and
 * ends it by signal. User, environment and output are set before the start, because they take
 * effect as the child is launched. The destructor kills a child that still runs, so a test that
 * wants an orderly exit calls end first.
 */
#include "appprocess.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <unistd.h>

AppProcess::AppProcess(const QString &home, const QProcessEnvironment &extra, std::optional<uint> userId)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    // Inserted last, so a caller's variable wins over the folders set above.
    environment.insert(extra);
    if (userId) {
        const uint id = *userId;
        m_process.setChildProcessModifier([id] {
            // Groups go first: after setuid the child would no longer have the right to change
            // them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(id)) != 0 || ::setuid(uid_t(id)) != 0)
                ::_exit(127);
        });
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(QUORVEL_TEST_APP), {});
    m_process.waitForStarted();
}

AppProcess::~AppProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void AppProcess::sendSignal(int signalNumber) const
{
    ::kill(pid_t(pid()), signalNumber);
}

bool AppProcess::exitedWith(int code) const
{
    return !isRunning() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
}

void AppProcess::end()
{
    sendSignal(SIGTERM);
    // On a timeout the macro fails the test and returns; the destructor then kills the process.
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(), 20000);
}
