// Tab switching in the app itself: the time from the tap to the next frame on screen,
// and the requests that reach the server meanwhile. Prints one line per switch.
#include "apprunner.h"
#include "fixtureserver.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QSignalSpy>

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    registerBrowserBackends();
    QGuiApplication application(argc, argv);
    rendererChoice::apply();

    FixtureServer server(QUORVEL_BENCH_PORT);
    if (!server.isListening()) {
        fprintf(stderr, "port %d is taken\n", QUORVEL_BENCH_PORT);
        return 1;
    }
    AppRunner app;
    if (!QTest::qWaitFor([&] { return server.count("/amp") && !app.browser()->property("loading").toBool(); }, 30000)) {
        fprintf(stderr, "the start page never loaded\n");
        return 1;
    }
    QTest::qWait(1000);
    server.clear();

    QElapsedTimer clock;
    QSignalSpy frames(app.window(), &QQuickWindow::frameSwapped);
    for (int i = 0; i < 20; ++i) {
        frames.clear();
        clock.start();
        app.tapTab((i + 1) % 2);
        frames.wait(1000);
        printf("switch %.3f ms\n", double(clock.nsecsElapsed()) / 1e6);
        QTest::qWait(100);
    }
    printf("requests %d\n", int(server.requests().size()));
    return 0;
}
