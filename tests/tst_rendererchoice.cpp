#include "rendererchoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using rendererChoice::Renderer;

Q_DECLARE_METATYPE(Renderer)

// The renderer for the machine: software where OpenGL would rasterise in software anyway,
// Qt's own choice elsewhere, and the reader's variables over everything.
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

    void choice_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<Renderer>("renderer");

        const QStringList gpu{"card0", "renderD128"};
        QTest::newRow("render node") << gpu << QStringList() << Renderer::QtDefault;
        QTest::newRow("second render node only") << QStringList{"card1", "renderD129"} << QStringList() << Renderer::QtDefault;
        QTest::newRow("no device folder") << QStringList{"-"} << QStringList() << Renderer::Software;
        QTest::newRow("empty device folder") << QStringList() << QStringList() << Renderer::Software;
        // A display-only driver has a card but nothing to render with.
        QTest::newRow("card without render node") << QStringList{"card0"} << QStringList() << Renderer::Software;
        QTest::newRow("Mesa told to rasterise") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << Renderer::Software;
        QTest::newRow("Mesa told true") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=true"} << Renderer::Software;
        QTest::newRow("Mesa told no") << gpu << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"} << Renderer::QtDefault;
        QTest::newRow("llvmpipe asked for") << gpu << QStringList{"GALLIUM_DRIVER=llvmpipe"} << Renderer::Software;
        QTest::newRow("softpipe asked for") << gpu << QStringList{"GALLIUM_DRIVER=softpipe"} << Renderer::Software;
        QTest::newRow("hardware driver asked for") << gpu << QStringList{"GALLIUM_DRIVER=zink"} << Renderer::QtDefault;
        // The reader's own variables leave the choice to Qt, which follows them.
        QTest::newRow("reader's software, GPU") << gpu << QStringList{"QT_QUICK_BACKEND=software"} << Renderer::QtDefault;
        QTest::newRow("reader's rhi, no GPU") << QStringList() << QStringList{"QT_QUICK_BACKEND=rhi"} << Renderer::QtDefault;
        QTest::newRow("reader's OpenGL, no GPU") << QStringList() << QStringList{"QSG_RHI_BACKEND=opengl"} << Renderer::QtDefault;
        QTest::newRow("reader's OpenGL over Mesa's software")
            << gpu << QStringList{"QSG_RHI_BACKEND=opengl", "LIBGL_ALWAYS_SOFTWARE=1"} << Renderer::QtDefault;
    }

    void choice()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, environment);
        QFETCH(Renderer, renderer);

        QTemporaryDir root;
        const QString folder = root.filePath("dri");
        if (devices != QStringList{"-"}) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString &device : devices) {
                QFile node(folder + '/' + device);
                QVERIFY(node.open(QIODevice::WriteOnly));
            }
        }
        for (const QString &setting : environment)
            qputenv(setting.section('=', 0, 0).toLatin1(), setting.section('=', 1).toLatin1());

        QCOMPARE(rendererChoice::choose(rendererChoice::thisMachine(folder)), renderer);
    }
};

QTEST_GUILESS_MAIN(RendererChoiceTest)
#include "tst_rendererchoice.moc"
