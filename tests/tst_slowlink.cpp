#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "pagetexts.h"
#include "picture.h"
#include "slowlink.h"

#include <QQmlComponent>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {
// The slow page's background and heading (tests/fixtures/slowhead.html), the copy's banner.
const QColor pageColour{"#d6f0d0"};
const QColor headingColour{"#2e6b2e"};
const QColor bannerColour{"#f3edf7"};
// Down the browser, in px: a line of the first paragraph in the copy, under the banner.
constexpr int wordY = 242;
// ... and its link, "Екінші бет".
constexpr int linkY = 173;
}

// The kept copy against the real browser, on an emulated mobile link (tools/slow-link):
// at once at start, after 1.5 s of a blank live page on a later load, and the live page
// taken in without losing the reader's place.
class SlowLinkTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static OfflineReading *offline(AppRunner &app) { return app.state()->webViewController()->offline(); }

    // Points on the browser, in the window: just under its top (the copy's banner, or the
    // page's heading), and in the page's margin below.
    static QPoint topPoint(AppRunner &app) { return app.browser()->mapToScene(QPointF(6, 6)).toPoint(); }
    static QPoint bodyPoint(AppRunner &app) { return app.browser()->mapToScene(QPointF(6, 220)).toPoint(); }
    static bool copyIn(const QImage &picture, AppRunner &app)
    {
        return picture.pixelColor(topPoint(app)) == bannerColour && picture.pixelColor(bodyPoint(app)) == pageColour;
    }
    static bool liveIn(const QImage &picture, AppRunner &app)
    {
        return picture.pixelColor(topPoint(app)) == headingColour && picture.pixelColor(bodyPoint(app)) == pageColour;
    }
    static bool chipShown(AppRunner &app)
    {
        return visibleTexts(app.window()->contentItem()).contains(QStringLiteral("Жаңа нұсқасы дайын"));
    }

    // The copy's view, as read ahead by the browser's view; null when it is not.
    static QQmlComponent *aheadIn(AppRunner &app)
    {
        const QQuickItem *overlay = itemNamed(app.window()->contentItem(), QStringLiteral("offlineOverlay"));
        return overlay ? qvariant_cast<QQmlComponent *>(overlay->property("ahead")) : nullptr;
    }

    static void shoot(AppRunner &app, const QString &name)
    {
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1.png").arg(name));
    }

    // A run that reads the start page to its end, so its copy is kept.
    void keepStartPage()
    {
        AppRunner app;
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(offlineFolder().entryList({"*.html"}, QDir::Files).size(), 1, 5000);
    }

    // A later load of the start address, with the start's own load over and the live page shown.
    static void startLaterLoad(AppRunner &app)
    {
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QTRY_VERIFY(liveIn(app.grab(), app));
        app.load("/amp");
        QTRY_VERIFY(app.sinceLoadStarted() >= 0 && app.lastLoadLasted() < 0);
    }

    // On a trickle, with the start page kept: an app in a later load of the start address;
    // none where a step failed.
    std::unique_ptr<AppRunner> laterLoadOnTrickle()
    {
        std::unique_ptr<AppRunner> app;
        startOnTrickle(app);
        return QTest::currentTestFailed() ? nullptr : std::move(app);
    }
    void startOnTrickle(std::unique_ptr<AppRunner> &app)
    {
        QVERIFY(slowLink::setProfile("trickle"));
        keepStartPage();
        if (QTest::currentTestFailed())
            return;
        app = std::make_unique<AppRunner>();
        startLaterLoad(*app);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(slowLink::inRun(), "run inside tools/slow-link run");
    }

    void init()
    {
        server = slowLink::onServerSide([] {
            return std::make_unique<FixtureServer>(QUORVEL_TEST_PORT, slowLink::serverAddress());
        });
        QVERIFY(server->isListening());
        server->setStartPage("slowhead");
        offlineFolder().removeRecursively();
    }

    void cleanup()
    {
        server.reset();
    }

    // 3G: the start page's copy drawn at most 0.2 s after the first frame, under its
    // banner and the loading line, and the live page in its place once loaded, as the
    // copy was left untouched.
    void copyAtOnceAtStart()
    {
        QVERIFY(slowLink::setProfile("3g"));
        keepStartPage();
        if (QTest::currentTestFailed())
            return;

        AppRunner app;
        bool lineWithCopy = false;
        const qint64 drawnAfter = app.drawnAfterFirstFrame([&app, &lineWithCopy](const QImage &picture) {
            if (!copyIn(picture, app))
                return false;
            // The loading line over its banner, in the same frame.
            const QPoint line = app.browser()->mapToScene(QPointF(0, 1)).toPoint();
            lineWithCopy = picture::contains(picture, QRect(line, QSize(app.window()->width(), 2)), colours::progressTrack);
            return true;
        }, 5000);
        QVERIFY2(drawnAfter >= 0, "no copy");
        QVERIFY(lineWithCopy);
        QVERIFY2(drawnAfter <= 200, qPrintable(QStringLiteral("the copy %1 ms after the first frame").arg(drawnAfter)));
        qInfo("the copy %lld ms after the first frame", drawnAfter);
        QVERIFY(visibleTexts(app.window()->contentItem()).filter(QRegularExpression("^Байланыс баяу · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$")).size() == 1);
        QVERIFY(app.lastLoadLasted() < 0);
        shoot(app, "slow-start-copy");

        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QTRY_VERIFY(liveIn(app.grab(), app));
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
        QVERIFY(!chipShown(app));
    }

    // 3G: a copy kept with the page's stylesheets written in is drawn with its look at
    // most 0.2 s after the first frame, while the live page still waits for its sheet;
    // the copy asks for no sheet of its own.
    void styledCopyAtOnceAtStart()
    {
        QVERIFY(slowLink::setProfile("3g"));
        server->setStartPage("styled");
        keepStartPage();
        if (QTest::currentTestFailed())
            return;
        server->clear();

        AppRunner app;
        const qint64 drawnAfter = app.drawnAfterFirstFrame([&app](const QImage &picture) {
            const int right = app.browser()->width() - 6;
            return picture.pixelColor(topPoint(app)) == bannerColour
                && picture.pixelColor(app.browser()->mapToScene(QPointF(right, 120)).toPoint()) == colours::styledBand
                && picture.pixelColor(app.browser()->mapToScene(QPointF(right, 400)).toPoint()) == colours::styledPage;
        }, 5000);
        QVERIFY2(drawnAfter >= 0, "no copy with its style");
        QVERIFY2(drawnAfter <= 200, qPrintable(QStringLiteral("the copy %1 ms after the first frame").arg(drawnAfter)));
        qInfo("the copy %lld ms after the first frame", drawnAfter);
        shoot(app, "slow-start-styled-copy");
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        // The live page's sheets only.
        QCOMPARE(server->count("/styles/look.css"), 1);
        QCOMPARE(server->count("/styles/band.css"), 1);
    }

    // The copy's view has its files read ahead only while the start's copy may be due: from
    // the first frame of a start with a copy kept until that load ends; at a start with
    // none, never.
    void copyViewReadAhead()
    {
        QVERIFY(slowLink::setProfile("3g"));
        {
            AppRunner first;
            QTRY_VERIFY(first.sinceFirstFrame() > 300);
            QVERIFY(first.lastLoadLasted() < 0);
            QVERIFY(!offline(first)->isCopyDueSoon());
            QVERIFY(!aheadIn(first));
            QTRY_VERIFY_WITH_TIMEOUT(first.showsLoaded("/amp"), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(offlineFolder().entryList({"*.html"}, QDir::Files).size(), 1, 5000);
        }
        AppRunner app;
        QTRY_VERIFY(offline(app)->isCopyDueSoon());
        QVERIFY(app.sinceFirstFrame() >= 0);
        QQmlComponent *ahead = aheadIn(app);
        QVERIFY(ahead);
        QTRY_COMPARE(ahead->status(), QQmlComponent::Ready);
        QVERIFY(app.lastLoadLasted() < 0);
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QVERIFY(!offline(app)->isCopyDueSoon());
    }

    // A trickle: on a later load the copy is drawn 1.5 s after the load began, while the
    // live page has sent its first bytes but painted nothing; never before 1.4 s, and by
    // 1.6 s.
    void copyAfterBlankLaterLoad()
    {
        const std::unique_ptr<AppRunner> running = laterLoadOnTrickle();
        if (!running)
            return;
        AppRunner &app = *running;

        qint64 drawnAt = -1;
        while (drawnAt < 0 && app.sinceLoadStarted() < 3000) {
            QTest::qWait(5);
            const qint64 grabbedFrom = app.sinceLoadStarted();
            const QImage picture = app.grab();
            if (!copyIn(picture, app))
                continue;
            QVERIFY2(grabbedFrom >= 1400, qPrintable(QStringLiteral("the copy %1 ms after the load began").arg(grabbedFrom)));
            drawnAt = app.sinceLoadStarted();
        }
        QVERIFY2(drawnAt >= 0, "no copy 3 s after the load began");
        QVERIFY2(drawnAt <= 1600, qPrintable(QStringLiteral("the copy %1 ms after the load began").arg(drawnAt)));

        // Untouched: the live page takes its place once loaded.
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QTRY_VERIFY(liveIn(app.grab(), app));
        QVERIFY(!chipShown(app));
    }

    // A trickle: a link the reader follows in the copy loads over the network, live.
    void linkInCopyLoadsLive()
    {
        const std::unique_ptr<AppRunner> running = laterLoadOnTrickle();
        if (!running)
            return;
        AppRunner &app = *running;
        QTRY_VERIFY_WITH_TIMEOUT(copyIn(app.grab(), app), 3000);
        server->clear();
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, app.browser()->mapToScene(QPointF(60, linkY)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/second"), 20000);
        QCOMPARE(server->count("/second"), 1);
        // At once, or once the copy has said nothing is selected in it.
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
    }

    // A trickle: a live page that paints its first lines at once and the rest over
    // seconds is shown as it comes; its copy never covers it.
    void noCopyOverPaintingPage()
    {
        server->setStartPage("slowtail");
        const std::unique_ptr<AppRunner> running = laterLoadOnTrickle();
        if (!running)
            return;
        AppRunner &app = *running;

        bool liveSeen = false;
        while (app.lastLoadLasted() < 0 && app.sinceLoadStarted() < 20000) {
            QTest::qWait(20);
            const QImage picture = app.grab();
            QVERIFY2(!copyIn(picture, app), qPrintable(QStringLiteral("the copy %1 ms after the load began").arg(app.sinceLoadStarted())));
            liveSeen = liveSeen || (liveIn(picture, app) && app.lastLoadLasted() < 0);
        }
        QVERIFY2(app.lastLoadLasted() >= 2000, qPrintable(QStringLiteral("the load lasted %1 ms only").arg(app.lastLoadLasted())));
        QVERIFY2(liveSeen, "the live page was not drawn before its load ended");
        QTRY_VERIFY(liveIn(app.grab(), app));
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
    }

    // A trickle: the reader scrolls the copy; the live page, loaded, waits behind a chip
    // while the copy stays where the reader left it, and comes with a tap on the chip.
    void chipAfterReading_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("scrolled, tapped") << "scroll" << false;
        QTest::newRow("text selected, by key") << "select" << true;
    }

    void chipAfterReading()
    {
        QFETCH(QString, reading);
        QFETCH(bool, byKey);
        const std::unique_ptr<AppRunner> running = laterLoadOnTrickle();
        if (!running)
            return;
        AppRunner &app = *running;
        QTRY_VERIFY_WITH_TIMEOUT(copyIn(app.grab(), app), 3000);

        if (reading == "scroll") {
            const QPointF at = bodyPoint(app);
            QWheelEvent wheel(at, app.window()->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(app.window(), &wheel);
            // Scrolled: the heading has left the top of the copy.
            const QPoint belowBanner = app.browser()->mapToScene(QPointF(6, 40)).toPoint();
            QTRY_VERIFY(app.grab().pixelColor(belowBanner) == pageColour);
        } else {
            // A word of the first paragraph, in the selection's colour once chosen.
            const QPoint word = app.browser()->mapToScene(QPointF(60, wordY)).toPoint();
            const QColor before = app.grab().pixelColor(word);
            QTest::mouseDClick(app.window(), Qt::LeftButton, {}, word);
            QTRY_VERIFY(app.grab().pixelColor(word) != before);
        }
        QVERIFY2(app.lastLoadLasted() < 0, "the live page loaded before the reader had read");
        const QRect band(app.browser()->mapToScene(QPointF(0, 60)).toPoint(), QSize(app.window()->width(), 200));
        const QImage place = app.grab().copy(band);

        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 20000);
        QTRY_VERIFY(chipShown(app));
        QTest::qWait(500);
        const QImage kept = app.grab();
        QVERIFY(copyIn(kept, app));
        QVERIFY2(kept.copy(band) == place, "the copy changed under the reader");
        shoot(app, "slow-newer-version-" + reading);

        QQuickItem *show = buttonWithText(app.window()->contentItem(), "Көрсету");
        QVERIFY(show);
        if (byKey) {
            // Tab goes through the page, whose answers come asynchronously, then on.
            for (int presses = 0; presses < 10 && app.window()->activeFocusItem() != show; ++presses) {
                QTest::keyClick(app.window(), Qt::Key_Tab);
                QTest::qWait(50);
            }
            QCOMPARE(app.window()->activeFocusItem(), show);
            QVERIFY(copyIn(app.grab(), app));
            QTest::keyClick(app.window(), Qt::Key_Return);
        } else {
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, show->mapToScene(show->boundingRect().center()).toPoint());
        }
        QTRY_VERIFY(liveIn(app.grab(), app));
        QVERIFY(!chipShown(app));
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
    }
};

QUORVEL_APP_TEST_MAIN(SlowLinkTest)
#include "tst_slowlink.moc"
