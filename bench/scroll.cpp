// Scrolling a long page in the app: the wheel turned 60 times a second for 5 s, and the
// frames the window shows meanwhile. Prints "frames per second N"; the renderer is the
// machine's, or the one the environment names.
#include "probe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWheelEvent>

int main(int argc, char *argv[])
{
    Probe probe(argc, argv);
    if (!probe.start(QStringLiteral("long")))
        return 1;
    AppRunner &app = probe.app();
    QTest::qWait(2000);

    const QPointF centre = app.bodyCentre();
    QSignalSpy frames(app.window(), &QQuickWindow::frameSwapped);
    QElapsedTimer clock;
    clock.start();
    for (int turn = 0; clock.elapsed() < 5000; ++turn) {
        // Down for 2.5 s, then back up: the page never runs out.
        const int delta = (turn / 150) % 2 ? 120 : -120;
        QWheelEvent wheel(centre, app.window()->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(app.window(), &wheel);
        QTest::qWait(16);
    }
    printf("frames per second %.1f\n", frames.count() * 1000.0 / double(clock.elapsed()));
    return 0;
}
