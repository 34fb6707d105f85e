#include "appidentity.h"
#include "colours.h"
#include "fixtureserver.h"
#include "picture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
const QString socketName = QStringLiteral("quorvel-test");

// How many pixels of a colour a picture holds.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += picture::near(image.pixelColor(x, y), colour, 2) ? 1 : 0;
    return count;
}
}

// The real executable on Wayland, in a compositor of the test's own (weston, as on a
// device: a seat with a keyboard and a pointer), drawn on the test's own X display.
class WaylandTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir runtime; // the compositor's socket; 0700, as a session's runtime folder
    QTemporaryDir home;
    QProcess compositor;
    std::unique_ptr<FixtureServer> server;

    QProcessEnvironment waylandEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("WAYLAND_DISPLAY", socketName);
        return environment;
    }

    // The app, started on the compositor alone: no X display to fall back on.
    void startApp(QProcess &app, const QString &log)
    {
        QProcessEnvironment environment = waylandEnvironment();
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("WAYLAND_DEBUG", "1"); // the protocol as the app speaks it
        app.setProcessEnvironment(environment);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.setStandardErrorFile(log);
        app.start(QStringLiteral(QUORVEL_TEST_APP), {});
        QVERIFY(app.waitForStarted());
    }

    // The compositor's own picture of its output.
    QImage screenshot()
    {
        QDir shots(home.filePath("shots"));
        shots.mkpath(".");
        for (const QString &old : shots.entryList(QDir::Files))
            shots.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(waylandEnvironment());
        shooter.setWorkingDirectory(shots.path());
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList taken = shots.entryList({"*.png"}, QDir::Files);
        return taken.isEmpty() ? QImage() : QImage(shots.filePath(taken.constFirst()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtime.isValid() && home.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("weston").isEmpty(), "weston is not installed (tools/setup)");
        // Weston 12 and later name the renderer; 10 (Debian 12) has a switch for it.
        QProcess help;
        help.start("weston", {"--help"});
        help.waitForFinished();
        const QString renderer = help.readAll().contains("--renderer") ? "--renderer=pixman" : "--use-pixman";
        compositor.setProcessEnvironment(waylandEnvironment());
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.setStandardOutputFile(home.filePath("compositor.log"));
        // --debug lets weston-screenshooter read the output.
        compositor.start("weston", {"--backend=x11-backend.so", renderer, "--socket=" + socketName, "--idle-time=0",
                                    "--debug", "--width=360", "--height=720"});
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(runtime.filePath(socketName)) || compositor.state() == QProcess::NotRunning,
                                  "the compositor made no socket", 10000);
        QVERIFY2(compositor.state() == QProcess::Running, qPrintable("the compositor ended: " + home.filePath("compositor.log")));
        QVERIFY(restartFixtureServer(server));
    }

    void cleanupTestCase()
    {
        compositor.terminate();
        compositor.waitForFinished();
    }

    void runsRendersHandsOverAndEnds()
    {
        const QString log = home.filePath("wayland.log");
        QProcess app;
        startApp(app, log);
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 1, 30000);

        // The start page, in the compositor's own picture of the screen.
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(shot = screenshot(), colours::startPage) > 100 * 100, 30000);
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        shot.save(QUORVEL_SCREENSHOT_DIR "/wayland.png");

        // The app speaks Wayland, and names its one window by the desktop entry's id.
        QFile protocol(log);
        QVERIFY(protocol.open(QIODevice::ReadOnly));
        QStringList appIds;
        // libwayland 1.22 and later write an object as interface#id, earlier ones interface@id.
        const QRegularExpression setAppId(QStringLiteral("xdg_toplevel[@#]\\d+\\.set_app_id\\(\"([^\"]*)\"\\)"));
        for (auto match = setAppId.globalMatch(QString::fromUtf8(protocol.readAll())); match.hasNext();)
            appIds << match.next().captured(1);
        QCOMPARE(appIds, QStringList{QString::fromLatin1(appIdentity::id)});

        // A second launch hands over to the running app and ends with 0.
        QProcess second;
        startApp(second, home.filePath("second.log"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(app.state() == QProcess::Running);
        QCOMPARE(server->count("/amp"), 1);

        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(WaylandTest)
#include "tst_wayland.moc"
