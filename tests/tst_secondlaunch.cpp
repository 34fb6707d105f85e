#include "appdisplay.h"
#include "apprunner.h"
#include "appprocess.h"
#include "colours.h"
#include "displaywindows.h"
#include "fixtureserver.h"
#include "picture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>
#include <utility>

namespace {
// Users of the machine other than the test's own (root): a reader, and a stranger.
constexpr uint readerId = 65534;
constexpr uint strangerId = 65533;
// A window within 2 s of a plain start, whatever lies in the way.
constexpr qint64 promisedWindowMs = 2000;
// A second launch hands over within 2 s.
constexpr qint64 promisedHandOverMs = 2000;
const QColor coverColour{"#20c040"};

QColor pageColour()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(pageArea().center());
}

bool noticeShown()
{
    return picture::contains(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), snackbarBand(), colours::snackbar);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

bool chown(const QString &path, uint id)
{
    return ::lchown(QFile::encodeName(path).constData(), uid_t(id), gid_t(id)) == 0;
}

bool chmod(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Whether some process holds the system's lock on the file.
bool lockHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The name a session's runtime folder holds the socket under, one per data folder.
QString socketNameFor(const QString &dataFolder)
{
    const QByteArray key = QDir(dataFolder).canonicalPath().toUtf8();
    return "quorvel-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20));
}

// The title of the window that has the X input focus.
QByteArray focusedWindowName()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"getwindowfocus", "getwindowname"});
    xdotool.waitForFinished();
    return xdotool.readAllStandardOutput().trimmed();
}

// A window of the test's own in front of the app's, a colour of its own.
class Cover : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), coverColour); }
};

// One reader's home in the test's tree, and how their launches start.
struct Reader
{
    QString home;
    QProcessEnvironment environment;
    std::optional<uint> userId;

    std::unique_ptr<AppProcess> launch(const QProcessEnvironment &extra = {}) const
    {
        QProcessEnvironment all = environment;
        all.insert(extra);
        return std::make_unique<AppProcess>(home, all, userId);
    }
    QString dataFolder() const { return home + "/data/quorvel"; }
    QString lock() const { return dataFolder() + "/instance.lock"; }
};
}

// Launches over one data folder, against the real executable: whatever lies in the lock's
// place, whatever the runtime folder is, an app that is stopped or slow, another user's
// socket in a shared folder.
class SecondLaunchTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<QTemporaryDir> tree;

    // A fresh home in the tree, the reader the test's own user or another; the runtime
    // folder a private one of theirs in the tree unless a row says otherwise.
    Reader makeReader(const QString &name, std::optional<uint> userId = {})
    {
        Reader reader{tree->filePath(name), {}, userId};
        const QString runtime = tree->filePath(name + "-runtime");
        if (!QDir().mkpath(reader.home + "/data/quorvel") || !QDir().mkpath(runtime))
            qFatal("cannot make the reader's folders");
        chmod(runtime, 0700);
        // Whatever falls back on the temporary folder stays in the tree too.
        const QString temporary = tree->filePath("tmp");
        QDir().mkpath(temporary);
        chmod(temporary, 01777);
        reader.environment.insert("TMPDIR", temporary);
        reader.environment.insert("HOME", reader.home);
        reader.environment.insert("XDG_RUNTIME_DIR", runtime);
        if (userId) {
            // The reader's own way onto the test's display.
            const QString cookie = reader.home + "/.Xauthority";
            QFile::copy(qEnvironmentVariable("XAUTHORITY"), cookie);
            reader.environment.insert("XAUTHORITY", cookie);
            for (const QString &path : {reader.home, reader.home + "/data", reader.dataFolder(), cookie, runtime})
                chown(path, *userId);
        }
        return reader;
    }

    // Launch to the app's window on the display, in ms; -1 when none comes.
    qint64 msToWindow(const Reader &reader, std::unique_ptr<AppProcess> &app, int windowsBefore = 0)
    {
        QElapsedTimer clock;
        clock.start();
        app = reader.launch();
        if (!QTest::qWaitFor([&] { return siteWindowsOnDisplay() > windowsBefore; }, 30000))
            return -1;
        return clock.elapsed();
    }

    // A launch, kept in app, whose window comes within the promise of a plain start's
    // (plain, in ms), with the start page.
    void startsInTime(const Reader &reader, qint64 plain, std::unique_ptr<AppProcess> &app)
    {
        const qint64 ms = msToWindow(reader, app);
        qInfo("a window after %lld ms; %lld ms from a plain start", ms, plain);
        QVERIFY(ms > 0);
        QVERIFY(ms <= plain + promisedWindowMs);
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), colours::startPage), 30000);
    }

    // A plain start of the same reader's kind, in a fresh home.
    qint64 plainStart(const QString &name, std::optional<uint> userId = {})
    {
        const Reader plain = makeReader(name, userId);
        std::unique_ptr<AppProcess> app;
        const qint64 ms = msToWindow(plain, app);
        if (ms < 0 || !QTest::qWaitFor([] { return picture::near(pageColour(), colours::startPage); }, 30000))
            return -1;
        app->end();
        return ms;
    }

    // A second launch: ended with 0 within the promised time, the window count unchanged.
    void handsOver(const Reader &reader, const QProcessEnvironment &extra = {})
    {
        QElapsedTimer clock;
        clock.start();
        const auto second = reader.launch(extra);
        QTRY_VERIFY_WITH_TIMEOUT(!second->isRunning(), 20000);
        const qint64 ms = clock.elapsed();
        qInfo("the second launch handed over after %lld ms", ms);
        QVERIFY(second->exitedWith(0));
        QVERIFY(ms <= promisedHandOverMs);
        QCOMPARE(siteWindowsOnDisplay(), 1);
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        tree = std::make_unique<QTemporaryDir>();
        // Other users reach their homes inside it.
        QVERIFY(chmod(tree->path(), 0755));
    }

    void cleanup() { tree.reset(); }

    // A window within 2 s of a plain start; where the lock can be had the app holds it,
    // and where it cannot the reader is told nothing is kept (the profile in memory).
    void lockInTheWayStillStarts_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<bool>("asReader");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a folder with contents") << "folder" << false << false;
        QTest::newRow("a stale lock beside an empty .rmlock folder") << "empty rmlock" << false << true;
        QTest::newRow("a stale lock beside a .rmlock folder with contents") << "rmlock" << false << true;
        QTest::newRow("a broken link") << "link" << false << true;
        QTest::newRow("another user's stale lock") << "root's lock" << true << true;
        QTest::newRow("another user's stale lock it cannot read") << "root's unreadable lock" << true << false;
        QTest::newRow("the data folder's guard held by a launch stopped midway") << "guard" << false << false;
    }

    void lockInTheWayStillStarts()
    {
        QFETCH(QString, inTheWay);
        QFETCH(bool, asReader);
        QFETCH(bool, kept);
        const std::optional<uint> user = asReader ? std::optional<uint>(readerId) : std::nullopt;
        const qint64 plain = plainStart("plain", user);
        QVERIFY(plain > 0);
        server->clear();

        const Reader reader = makeReader("reader", user);
        const QString lock = reader.lock();
        // The guard a stopped launch holds, until that launch ends.
        int guard = -1;
        const auto endStopped = qScopeGuard([&] {
            if (guard >= 0)
                ::close(guard);
        });
        if (inTheWay == "folder") {
            QVERIFY(QDir().mkpath(lock));
            QVERIFY(writeFile(lock + "/f", "x"));
        } else if (inTheWay.endsWith("rmlock")) {
            QVERIFY(writeFile(lock, "4242\nquorvel\nthis-host\n"));
            QVERIFY(QDir().mkpath(lock + ".rmlock"));
            if (inTheWay == "rmlock")
                QVERIFY(writeFile(lock + ".rmlock/f", "x"));
        } else if (inTheWay == "link") {
            QVERIFY(QFile::link(reader.home + "/nowhere", lock));
        } else if (inTheWay == "guard") {
            QVERIFY(QDir().mkpath(reader.dataFolder()));
            guard = ::open(QFile::encodeName(reader.dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(guard >= 0 && ::flock(guard, LOCK_EX | LOCK_NB) == 0);
        } else {
            // Left by a run as root, which has ended.
            QVERIFY(writeFile(lock, "4242\nquorvel\nthis-host\n"));
            QVERIFY(chmod(lock, inTheWay == "root's lock" ? 0644 : 0600));
        }

        std::unique_ptr<AppProcess> app;
        startsInTime(reader, plain, app);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(siteWindowsOnDisplay(), 1);
        if (kept) {
            QVERIFY(lockHeld(lock));
            QTest::qWait(1000);
            QVERIFY(!noticeShown());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(noticeShown(), 5000);
        }
        // A later launch still finds this one, the stopped launch ended.
        if (guard >= 0)
            ::close(std::exchange(guard, -1));
        handsOver(reader);
        if (QTest::currentTestFailed())
            return;
        app->end();
        QVERIFY(app->exitedWith(0));
        // Nothing that was in the way and not the app's own is gone.
        if (inTheWay == "folder")
            QCOMPARE(readFile(lock + "/f"), QByteArray("x"));
        if (inTheWay == "rmlock")
            QCOMPARE(readFile(lock + ".rmlock/f"), QByteArray("x"));
    }

    // An app that holds the lock and does not answer (stopped) is never taken over: a
    // launch starts beside it keeping nothing, within 2 s of a plain start, and once the
    // app runs again it is the one later launches find.
    void stoppedAppIsNotTakenOver()
    {
        const Reader reader = makeReader("reader");
        std::unique_ptr<AppProcess> first;
        const qint64 plain = msToWindow(reader, first);
        QVERIFY(plain > 0);
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), colours::startPage), 30000);
        QVERIFY(lockHeld(reader.lock()));
        const QByteArray firstLock = readFile(reader.lock());
        QVERIFY(firstLock.startsWith(QByteArray::number(first->pid()) + '\n'));

        first->sendSignal(SIGSTOP);
        std::unique_ptr<AppProcess> second;
        const qint64 ms = msToWindow(reader, second, 1);
        qInfo("beside a stopped app, a window after %lld ms; %lld ms for the first", ms, plain);
        QVERIFY(ms > 0);
        QVERIFY(ms <= plain + promisedWindowMs);
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(), 10000);
        QCOMPARE(readFile(reader.lock()), firstLock);
        QVERIFY(lockHeld(reader.lock()));
        second->end();
        QVERIFY(second->exitedWith(0));
        QCOMPARE(readFile(reader.lock()), firstLock);

        first->sendSignal(SIGCONT);
        handsOver(reader);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(first->isRunning());
        first->end();
        QVERIFY(first->exitedWith(0));
    }

    // The promised half second, both sides: an app that answers well within it is handed
    // over to; one that answers well after it is not waited for.
    void answerWithinHalfASecond_data()
    {
        QTest::addColumn<int>("answerAfterMs");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("answer after 0.3 s") << 300 << true;
        QTest::newRow("answer after 1.5 s") << 1500 << false;
    }

    void answerWithinHalfASecond()
    {
        QFETCH(int, answerAfterMs);
        QFETCH(bool, handedOver);
        const Reader reader = makeReader("reader");
        // A running app of the test's own: it holds the lock and answers late.
        const int lockFd = ::open(QFile::encodeName(reader.lock()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) == 0);
        QLocalServer running;
        QVERIFY(running.listen(reader.environment.value("XDG_RUNTIME_DIR") + "/" + socketNameFor(reader.dataFolder())));
        QByteArray request;
        connect(&running, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *launch = running.nextPendingConnection();
            QTimer::singleShot(answerAfterMs, launch, [launch] { launch->write("quorvel\n"); });
            connect(launch, &QLocalSocket::readyRead, launch, [&request, launch] {
                request += launch->readAll();
                if (request.endsWith('\n'))
                    launch->disconnectFromServer();
            });
        });

        QProcessEnvironment launcher;
        launcher.insert("DESKTOP_STARTUP_ID", "launcher_TIME7");
        const auto launch = reader.launch(launcher);
        if (handedOver) {
            QTRY_VERIFY_WITH_TIMEOUT(!launch->isRunning(), 20000);
            QVERIFY(launch->exitedWith(0));
            QCOMPARE(request, QByteArray("activate launcher_TIME7\n"));
            QCOMPARE(siteWindowsOnDisplay(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 1, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(noticeShown(), 10000);
            QVERIFY(request.isEmpty());
            launch->end();
            QVERIFY(launch->exitedWith(0));
        }
        ::close(lockFd);
    }

    // The running window comes forward from behind another: told by a real second launch.
    void handOverRaisesTheRunningWindow()
    {
        const Reader reader = makeReader("reader");
        std::unique_ptr<AppProcess> app;
        QVERIFY(msToWindow(reader, app) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), colours::startPage), 30000);
        Cover cover;
        cover.setFlag(Qt::FramelessWindowHint);
        cover.setGeometry(appWindow());
        cover.setTitle("cover");
        cover.show();
        cover.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), coverColour), 10000);
        QTRY_COMPARE(focusedWindowName(), QByteArray("cover"));
        QTest::qWait(500);
        QVERIFY(picture::near(pageColour(), coverColour));

        QProcessEnvironment launcher;
        launcher.insert("DESKTOP_STARTUP_ID", "launcher_TIME42");
        handsOver(reader, launcher);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), colours::startPage), 5000);
        QTRY_COMPARE(focusedWindowName(), QByteArray("quorvel.kz"));
        app->end();
    }

    // SO_PEERCRED on both sides, met by a process of another user that can reach the
    // socket all the same (root, which every folder lets in). The app never greets it:
    void appAnswersNoOtherUser()
    {
        const Reader reader = makeReader("reader", readerId);
        const QString address = reader.environment.value("XDG_RUNTIME_DIR") + "/" + socketNameFor(reader.dataFolder());
        std::unique_ptr<AppProcess> app;
        QVERIFY(msToWindow(reader, app) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(address), 10000);
        QLocalSocket other;
        other.connectToServer(address);
        QVERIFY(other.waitForConnected(5000));
        other.write("activate root-token\n");
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(other.readAll(), QByteArray());
        // The reader's own launch is still answered.
        handsOver(reader);
        if (QTest::currentTestFailed())
            return;
        app->end();
        QVERIFY(app->exitedWith(0));
    }

    // and a launch never sends it its token.
    void launchTellsNoOtherUser()
    {
        const Reader reader = makeReader("reader", readerId);
        const QString address = reader.environment.value("XDG_RUNTIME_DIR") + "/" + socketNameFor(reader.dataFolder());
        // A process of root's holds the lock and listens where the reader's app would.
        const int lockFd = ::open(QFile::encodeName(reader.lock()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) == 0);
        QLocalServer other;
        other.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(other.listen(address));
        QByteArray received;
        connect(&other, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *launch = other.nextPendingConnection();
            launch->write("quorvel\n");
            connect(launch, &QLocalSocket::readyRead, launch, [&received, launch] { received += launch->readAll(); });
        });
        QProcessEnvironment launcher;
        launcher.insert("DESKTOP_STARTUP_ID", "SECRET-TOKEN-42");
        const auto launch = reader.launch(launcher);
        QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 1, 30000);
        QTest::qWait(500);
        QCOMPARE(received, QByteArray());
        launch->end();
        QVERIFY(launch->exitedWith(0));
        ::close(lockFd);
    }

    // Without a runtime folder, where Qt and the app once fell back on the shared
    // temporary folder, another user's socket there, listening or left behind, is never
    // used: it receives nothing, and the reader's launches find each other.
    void strangersSocketIsNeverUsed_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("listening") << true;
        QTest::newRow("left behind") << false;
    }

    void strangersSocketIsNeverUsed()
    {
        QFETCH(bool, listening);
        const qint64 plain = plainStart("plain", readerId);
        QVERIFY(plain > 0);
        server->clear();
        Reader reader = makeReader("reader", readerId);
        reader.environment.insert("XDG_RUNTIME_DIR", QString()); // unset, as Qt reads it
        const QString shared = reader.environment.value("TMPDIR");
        const QString received = tree->filePath("received");
        QVERIFY(writeFile(received, ""));
        QVERIFY(chown(received, strangerId));

        // The stranger takes the reader's fallback runtime folder and the names the reader's
        // sockets would have there, open to all.
        const QString script = R"(
import os, select, socket, sys
shared, name, received, listening = sys.argv[1:5]
os.mkdir(os.path.join(shared, 'runtime-nobody'), 0o700)
sockets = []
for folder in (shared, os.path.join(shared, 'runtime-nobody')):
    s = socket.socket(socket.AF_UNIX)
    s.bind(os.path.join(folder, name))
    os.chmod(os.path.join(folder, name), 0o777)
    s.listen(16)
    sockets.append(s)
print('ready', flush=True)
if listening != '1':
    sys.exit(0)
while True:
    for s in select.select(sockets, [], [])[0]:
        c, _ = s.accept()
        c.sendall(b'quorvel\n')
        c.settimeout(2)
        try:
            data = c.recv(4096)
        except OSError:
            data = b''
        with open(received, 'ab') as f:
            f.write(b'connected: ' + data + b'\n')
        c.close()
)";
        QProcess stranger;
        stranger.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        stranger.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(strangerId) != 0 || ::setuid(strangerId) != 0)
                ::_exit(127);
        });
        stranger.start("/usr/bin/python3", {"-c", script, shared, socketNameFor(reader.dataFolder()), received,
                                            listening ? "1" : "0"});
        QTRY_VERIFY_WITH_TIMEOUT(stranger.canReadLine(), 10000);
        QCOMPARE(stranger.readLine(), QByteArray("ready\n"));

        std::unique_ptr<AppProcess> app;
        startsInTime(reader, plain, app);
        if (QTest::currentTestFailed())
            return;
        QProcessEnvironment launcher;
        launcher.insert("DESKTOP_STARTUP_ID", "SECRET-TOKEN-42");
        handsOver(reader, launcher);
        QCOMPARE(readFile(received), QByteArray());
        app->end();
        QVERIFY(app->exitedWith(0));
        stranger.kill();
        stranger.waitForFinished();
    }

    // A runtime folder the socket cannot safely live in: the launches find each other
    // all the same, through the app's own folder, and nothing lands in another's folder.
    // The app's own folder, left open to others (a umask of 022 makes it so), is made the
    // reader's alone at start, before a socket may go there.
    void unusableRuntimeFolderStillHandsOver_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("asReader");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("read-only") << "read-only" << true;
        QTest::newRow("too long a path for a socket address") << "long" << false;
        QTest::newRow("another user's") << "another user's" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
    }

    void unusableRuntimeFolderStillHandsOver()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, asReader);
        Reader reader = makeReader("reader", asReader ? std::optional<uint>(readerId) : std::nullopt);
        QString folder = tree->filePath("runtime-" + runtime);
        if (runtime == "missing") {
            folder = tree->filePath("missing/runtime");
        } else if (runtime == "long") {
            folder = tree->filePath(QString(120, 'r'));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(chmod(folder, 0700));
            QVERIFY(QFile::encodeName(folder + "/" + socketNameFor(reader.dataFolder())).size() > 108);
        } else if (runtime == "link") {
            QVERIFY(QDir().mkpath(folder + "-target"));
            QVERIFY(chmod(folder + "-target", 0700));
            QVERIFY(QFile::link(folder + "-target", folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(chmod(folder, runtime == "read-only" ? 0500 : 0700));
            QVERIFY(chown(folder, runtime == "read-only" ? readerId : strangerId));
        }
        reader.environment.insert("XDG_RUNTIME_DIR", folder);
        const QString ownFolder = reader.dataFolder() + "/runtime";
        QVERIFY(QDir().mkpath(ownFolder));
        QVERIFY(chmod(ownFolder, 0755));
        if (asReader)
            QVERIFY(chown(ownFolder, readerId));

        std::unique_ptr<AppProcess> app;
        QVERIFY(msToWindow(reader, app) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(picture::near(pageColour(), colours::startPage), 30000);
        handsOver(reader);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->isRunning());
        if (runtime == "another user's")
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        struct stat own;
        QCOMPARE(::lstat(QFile::encodeName(ownFolder).constData(), &own), 0);
        QCOMPARE(own.st_mode & 07777, mode_t(0700));
        app->end();
        QVERIFY(app->exitedWith(0));
    }
};

QUORVEL_APP_TEST_MAIN(SecondLaunchTest)
#include "tst_secondlaunch.moc"
