#include "displaywindows.h"
#include "rendererchoice.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using rendererChoice::Renderer;

Q_DECLARE_METATYPE(Renderer)

namespace {
// Whoever runs the tests as root can be no one else for a moment: access() asks with the
// real user, and root may open any node.
const uid_t otherUser = 65534;
}

// The renderer for the machine: software where OpenGL would rasterise in software anyway,
// Qt's own choice elsewhere, and the reader's variables over everything; and the renderer
// the real executable then draws with.
class RendererChoiceTest : public QObject
{
    Q_OBJECT

    const QList<QByteArray> variables{"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER"};

private slots:
    void init()
    {
        for (const QByteArray &name : variables)
            qunsetenv(name);
    }
    void cleanup() { init(); }

    // The device folder's entries: "name" a character device as the kernel makes them
    // (major 226, as DRM's), "name 0600" one only root may open, "name file" a regular file.
    void choice_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("asOtherUser");
        QTest::addColumn<Renderer>("renderer");

        const QStringList gpu{"card0", "renderD128"};
        QTest::newRow("render node") << gpu << QStringList() << false << Renderer::QtDefault;
        QTest::newRow("render node, another user") << gpu << QStringList() << true << Renderer::QtDefault;
        QTest::newRow("second render node only") << QStringList{"card1", "renderD129"} << QStringList() << false << Renderer::QtDefault;
        QTest::newRow("no device folder") << QStringList{"-"} << QStringList() << false << Renderer::Software;
        QTest::newRow("empty device folder") << QStringList() << QStringList() << false << Renderer::Software;
        // A display-only driver has a card but nothing to render with.
        QTest::newRow("card without render node") << QStringList{"card0"} << QStringList() << false << Renderer::Software;
        // A user outside the node's group cannot open it, and Mesa falls back to software.
        QTest::newRow("render node this user may not open")
            << QStringList{"card0 0600", "renderD128 0600"} << QStringList() << true << Renderer::Software;
        QTest::newRow("render node root may open") << QStringList{"card0 0600", "renderD128 0600"} << QStringList() << false << Renderer::QtDefault;
        QTest::newRow("a file by a render node's name") << QStringList{"card0", "renderD128 file"} << QStringList() << false << Renderer::Software;
        QTest::newRow("Mesa told to rasterise") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << false << Renderer::Software;
        QTest::newRow("Mesa told true") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=true"} << false << Renderer::Software;
        QTest::newRow("Mesa told no") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"} << false << Renderer::QtDefault;
        QTest::newRow("llvmpipe asked for") << gpu << QStringList{"GALLIUM_DRIVER=llvmpipe"} << false << Renderer::Software;
        QTest::newRow("softpipe asked for") << gpu << QStringList{"GALLIUM_DRIVER=softpipe"} << false << Renderer::Software;
        QTest::newRow("hardware driver asked for") << gpu << QStringList{"GALLIUM_DRIVER=zink"} << false << Renderer::QtDefault;
        // The reader's own variables leave the choice to Qt, which follows them.
        QTest::newRow("reader's software, GPU") << gpu << QStringList{"QT_QUICK_BACKEND=software"} << false << Renderer::QtDefault;
        QTest::newRow("reader's rhi, no GPU") << QStringList() << QStringList{"QT_QUICK_BACKEND=rhi"} << false << Renderer::QtDefault;
        QTest::newRow("reader's OpenGL, no GPU") << QStringList() << QStringList{"QSG_RHI_BACKEND=opengl"} << false << Renderer::QtDefault;
        QTest::newRow("reader's OpenGL over Mesa's software")
            << gpu << QStringList{"QSG_RHI_BACKEND=opengl", "LIBGL_ALWAYS_SOFTWARE=1"} << false << Renderer::QtDefault;
    }

    void choice()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, environment);
        QFETCH(bool, asOtherUser);
        QFETCH(Renderer, renderer);
        const bool nodes = std::ranges::any_of(devices, [](const QString &device) { return device != "-" && !device.endsWith(" file"); });
        if ((nodes || asOtherUser) && getuid() != 0)
            QSKIP("device nodes are made, and another user taken on, by root only");

        QTemporaryDir root;
        // Open to another user, as /dev is.
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                       | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        const QString folder = root.filePath("dri");
        if (devices != QStringList{"-"}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::permissions(root.path())));
            for (const QString &device : devices) {
                const QString name = device.section(' ', 0, 0);
                const QString kind = device.section(' ', 1);
                const QByteArray path = QFile::encodeName(folder + '/' + name);
                if (kind == "file") {
                    QFile file(QString::fromLocal8Bit(path));
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    QVERIFY(file.setPermissions(QFile::ReadUser | QFile::WriteUser | QFile::ReadOther | QFile::WriteOther
                                                | QFile::ReadGroup | QFile::WriteGroup));
                    continue;
                }
                const unsigned minor = name.startsWith("renderD") ? name.mid(7).toUInt() : name.mid(4).toUInt();
                QCOMPARE(::mknod(path.constData(), S_IFCHR | 0600, makedev(226, minor)), 0);
                QCOMPARE(::chmod(path.constData(), kind == "0600" ? 0600 : 0666), 0);
            }
        }
        for (const QString &setting : environment)
            qputenv(setting.section('=', 0, 0).toLatin1(), setting.section('=', 1).toLatin1());

        if (!asOtherUser) {
            QCOMPARE(rendererChoice::choose(rendererChoice::thisMachine(folder)), renderer);
            return;
        }
        // Root is kept as the saved user, to come back to.
        QCOMPARE(::setresuid(otherUser, otherUser, 0), 0);
        const Renderer chosen = rendererChoice::choose(rendererChoice::thisMachine(folder));
        QCOMPARE(::setresuid(0, 0, 0), 0);
        QCOMPARE(chosen, renderer);
    }

    // What the real executable draws with, by Qt's own report of its scene graph: the
    // software adaptation loaded, or a render loop of Qt's graphics layer (OpenGL here).
    void realExecutableDrawsWithIt_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("software");
        QTest::newRow("Mesa told to rasterise") << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << true;
        QTest::newRow("the reader's OpenGL") << QStringList{"QSG_RHI_BACKEND=opengl"} << false;
    }

    void realExecutableDrawsWithIt()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, software);
        QTemporaryDir home;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert("HOME", home.filePath("home/reader"));
        variables.insert("XDG_DATA_HOME", home.filePath("data"));
        variables.insert("XDG_CACHE_HOME", home.filePath("cache"));
        variables.insert("XDG_CONFIG_HOME", home.filePath("config"));
        for (const QString &setting : environment)
            variables.insert(setting.section('=', 0, 0), setting.section('=', 1));
        variables.insert("QT_LOGGING_RULES", "qt.scenegraph.general=true");
        QProcess app;
        app.setProcessEnvironment(variables);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.start(QStringLiteral(QUORVEL_TEST_APP), {});
        QVERIFY(app.waitForStarted());
        QByteArray log;
        const auto logSays = [&](const QByteArray &line) {
            log += app.readAllStandardError();
            return log.contains(line);
        };
        QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 1, 20000);
        const QByteArray softwareLine = "qt.scenegraph.general: Loading backend software";
        const QRegularExpression renderLoop("qt\\.scenegraph\\.general: (threaded|basic) render loop");
        const auto sceneGraph = [&] { return QString::fromUtf8(log).split('\n').filter("qt.scenegraph").join(" | "); };
        if (software)
            QTRY_VERIFY2_WITH_TIMEOUT(logSays(softwareLine), qPrintable(sceneGraph()), 5000);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(logSays("render loop"), qPrintable(sceneGraph()), 5000);
        QCOMPARE(log.contains(softwareLine), software);
        QCOMPARE(renderLoop.match(QString::fromUtf8(log)).hasMatch(), !software);
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(RendererChoiceTest)
#include "tst_rendererchoice.moc"
