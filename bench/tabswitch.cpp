// Tab switching in the app itself: the time from the tap to the next frame on screen,
// and the requests that reach the server meanwhile. Prints one line per switch.
#include "probe.h"

#include <QElapsedTimer>
#include <QSignalSpy>

int main(int argc, char *argv[])
{
    Probe probe(argc, argv);
    if (!probe.start())
        return 1;
    AppRunner &app = probe.app();
    FixtureServer &server = probe.server();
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
