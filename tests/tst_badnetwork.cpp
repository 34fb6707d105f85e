#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "picture.h"
#include "pagetexts.h"
#include "untrustedtlsserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>

// A bad network, against the real browser and a fixture server with faults: never a
// blank page for long, never the engine's English page, and back by itself where the
// network comes back.
class BadNetworkTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static OfflineReading *offline(AppRunner &app) { return app.state()->webViewController()->offline(); }
    static QStringList texts(AppRunner &app) { return visibleTexts(app.window()->contentItem()); }
    // The app's own page or banner: no engine page shows through.
    static QColor pageColour(AppRunner &app) { return app.grab().pixelColor(app.bodyCentre()); }

    // Waits until done() holds, or until since() passes limitMs; whether it held.
    static bool waitUntil(const std::function<bool()> &done, const std::function<qint64()> &since, qint64 limitMs)
    {
        while (!done()) {
            if (since() > limitMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        offlineFolder().removeRecursively();
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("copyKept");
        // What the reader sees: "kept copy", "slow copy", "offline page", "site's page",
        // or the app's own page with this cause.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("connection refused") << "refused" << true << "kept copy" << true;
        QTest::newRow("closed without an answer, copy kept") << "closed" << true << "kept copy" << true;
        QTest::newRow("closed without an answer") << "closed" << false << "offline page" << true;
        QTest::newRow("reset after the request") << "reset" << false << "offline page" << true;
        QTest::newRow("accepted and never answered, copy kept") << "never" << true << "slow copy" << true;
        QTest::newRow("accepted and never answered") << "never" << false << "offline page" << true;
        QTest::newRow("answers after 3 s") << "late" << true << "site's page" << true;
        QTest::newRow("self-signed certificate") << "tls" << false << "Сайттың қауіпсіздік сертификаты жарамсыз." << false;
        QTest::newRow("redirect loop") << "loop" << false << "Сайт бетті шексіз қайта бағыттап тұр." << false;
        QTest::newRow("HTTP 503") << "503" << false << "site's page" << false;
    }

    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, copyKept);
        QFETCH(QString, shown);
        QFETCH(bool, comesBack);
        if (copyKept) {
            AppRunner reader;
            QTRY_VERIFY(reader.showsLoaded("/amp"));
            QTRY_COMPARE(offlineFolder().entryList({"*.html"}, QDir::Files).size(), 1);
        }
        const QHash<QString, FixtureServer::Answer> answers{{"closed", FixtureServer::Answer::Closed},
                                                            {"reset", FixtureServer::Answer::Reset},
                                                            {"never", FixtureServer::Answer::Never},
                                                            {"late", FixtureServer::Answer::Late}};
        if (fault == "refused")
            server.reset();
        else if (answers.contains(fault))
            server->setAnswer(answers.value(fault));
        if (server)
            server->clear();

        AppRunner app;
        std::unique_ptr<UntrustedTlsServer> tls;
        if (fault == "tls") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            tls = std::make_unique<UntrustedTlsServer>(QUORVEL_TEST_PORT + 1);
            QVERIFY(tls->isListening());
            app.state()->webViewController()->loadRequest({tls->startAddress()});
        } else if (fault == "loop" || fault == "503") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load(fault == "loop" ? "/loop" : "/status503");
        }
        QElapsedTimer sinceStart;
        sinceStart.start();

        // A silent site: at start, the slow copy is promised right after the first frame
        // (measured to the frame in tst_slowlink), the give-up after 30 s, counted here from
        // the request's arrival, a little after the load began. The lower bound leaves room
        // for that little; the upper ones for a busy machine's late timers and frames.
        const auto sinceAsked = [&] { return server->sinceRequest("/amp"); };
        if (fault == "never")
            QTRY_VERIFY(sinceAsked() >= 0);
        if (shown == "kept copy" || shown == "slow copy") {
            const QString banner = shown == "kept copy" ? "Интернет байланысы жоқ" : "Байланыс баяу";
            const QRegularExpression pattern("^" + banner + " · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$");
            const auto copyShown = [&] { return texts(app).filter(pattern).size() == 1; };
            if (fault == "never") {
                QVERIFY2(waitUntil(copyShown, sinceAsked, 1000), "no slow copy 1 s after the request");
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(copyShown(), 10000);
            }
            QTRY_COMPARE(pageColour(app), colours::startPage);
        } else if (shown == "offline page") {
            const auto pageShown = [&] { return texts(app).contains("Интернет байланысы жоқ"); };
            if (fault == "never") {
                QVERIFY2(waitUntil(pageShown, sinceAsked, 31500), "not given up 31.5 s after the request");
                QVERIFY2(sinceAsked() >= 29000, qPrintable(QStringLiteral("given up after %1 ms").arg(sinceAsked())));
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(pageShown(), 10000);
            }
            QVERIFY(texts(app).contains("Қайталау"));
            QTRY_COMPARE(pageColour(app), colours::surface);
        } else if (shown == "site's page") {
            QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded(fault == "503" ? "/status503" : "/amp"), 5000);
            QTRY_COMPARE(pageColour(app), fault == "503" ? colours::serverErrorPage : colours::startPage);
            // Over the start page's copy the live page takes its place once the copy has
            // said nothing is selected in it.
            QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(texts(app).contains(shown), 10000);
            QTRY_COMPARE(pageColour(app), colours::surface);
            // Nothing lets the reader go on to a page whose certificate was refused.
            QCOMPARE(texts(app).contains("Қайталау"), fault != "tls");
        }
        if (tls)
            QCOMPARE(tls->requests, 0);
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/bad-network-%1.png").arg(fault + (copyKept ? "-copy" : "")));

        // The fault clears.
        if (!server)
            server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
        server->setAnswer(FixtureServer::Answer::Pages);
        if (fault == "never" && copyKept) {
            // The slow page arrives at last, and replaces the copy without a tap.
            server->answerSilent();
            QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
            QVERIFY(app.showsLoaded("/amp"));
            return;
        }
        if (!comesBack) {
            // Not a network fault: nothing is tried again by itself. (The engine asks for the
            // site's icon once a page is shown, whenever it gets to it; that is no retry.)
            const auto pageRequests = [&] { return server->requests().filter(QRegularExpression("^(?!/favicon\\.ico$)")); };
            const QStringList requests = pageRequests();
            // Past the first retry that a missing network gets, promised at 2 s.
            QTest::qWait(2000 + 1500);
            QCOMPARE(pageRequests(), requests);
            return;
        }
        // By the next retry: promised at most 60 s apart.
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp") && offline(app)->mode() == OfflineReading::Mode::Online,
                                 60000 + 3000);
        QTRY_COMPARE(pageColour(app), colours::startPage);
    }

    // A network that stays away: the site is asked again 2 s, 4 s, 8 s, 16 s and 32 s
    // apart, and then never more than 60 s apart. Counted between the requests that reach
    // the server, which resets each one: the seventh comes about two minutes in.
    void retriesReachTheLongestGap()
    {
        server->setAnswer(FixtureServer::Answer::Reset);
        AppRunner app;
        const QList<qint64> gaps{2000, 4000, 8000, 16000, 32000, 60000};
        QStringList seen;
        for (qsizetype n = 0; n < gaps.size(); ++n) {
            // Each request's arrival, ms ago; the gap to the next one.
            const bool asked = waitUntil([&] { return server->sinceRequest("/amp", int(n) + 1) >= 0; },
                                         [&] { return server->sinceRequest("/amp", int(n)); }, gaps.at(n) + 1500);
            QVERIFY2(asked, qPrintable(QStringLiteral("no retry %1 ms after the one before; the gaps before: %2")
                                           .arg(gaps.at(n) + 1500).arg(seen.join(", "))));
            const qint64 gap = server->sinceRequest("/amp", int(n)) - server->sinceRequest("/amp", int(n) + 1);
            seen << QString::number(gap);
            // Not early: the timers are precise, and a reset is told at once. Not late but by a
            // busy machine's 1.5 s.
            QVERIFY2(gap >= gaps.at(n) - 250 && gap <= gaps.at(n) + 1500, qPrintable(seen.join(", ")));
        }
        qInfo("gaps between retries, ms: %s", qPrintable(seen.join(", ")));
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
    }

    // A failed page keeps its own entry in history, under the app's page: the back action
    // leaves it for the page before, and forward comes back to it.
    void failedPageKeepsItsEntry()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/loop");
        QTRY_VERIFY(texts(app).contains("Сайт бетті шексіз қайта бағыттап тұр."));
        QTRY_VERIFY(app.browser()->property("canGoBack").toBool());
        QCOMPARE(app.browser()->property("url").toUrl(), AppRunner::fixtureAddress("/loop"));
        app.pressBack();
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
        QTRY_COMPARE(pageColour(app), colours::startPage);
        QVERIFY(!app.browser()->property("canGoBack").toBool());
        QVERIFY(app.browser()->property("canGoForward").toBool());
        QTest::keyClick(app.window(), Qt::Key_Right, Qt::AltModifier);
        QTRY_VERIFY(texts(app).contains("Сайт бетті шексіз қайта бағыттап тұр."));
        QCOMPARE(app.browser()->property("url").toUrl(), AppRunner::fixtureAddress("/loop"));
    }

    // A load that lasts shows the indicator under the title bar; a fast one never draws it.
    void loadingIndicator_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("slow load") << true;
        QTest::newRow("fast load") << false;
    }

    void loadingIndicator()
    {
        QFETCH(bool, slow);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QQuickItem *const indicator = itemNamed(app.window()->contentItem(), "loadingIndicator");
        QVERIFY(indicator);
        QVERIFY(!indicator->isVisible());
        // How far into the load the line was first drawn; -1: never.
        qint64 shownAfter = -1;
        QObject::connect(indicator, &QQuickItem::visibleChanged, indicator, [&] {
            if (indicator->isVisible() && shownAfter < 0)
                shownAfter = app.sinceLoadStarted();
        });
        if (slow)
            server->setAnswer(FixtureServer::Answer::Late);
        app.load("/second");
        if (slow) {
            // Directly under the title bar, in the primary colours.
            QTRY_VERIFY(indicator->isVisible());
            const QRect under(0, 56, app.window()->width(), 4);
            QTRY_VERIFY(picture::contains(app.grab(), under, colours::progressTrack));
            QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
            app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/loading-indicator.png"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/second"), 6000);
        // Promised: drawn once a load has lasted 0.4 s, never for a faster one. (A busy
        // machine can make the fast load last longer; then only the first part holds.)
        // The upper bound leaves 0.4 s more for a busy machine's late timer.
        const QString seen = QStringLiteral("load of %1 ms, line drawn after %2 ms").arg(app.lastLoadLasted()).arg(shownAfter);
        if (shownAfter >= 0)
            QVERIFY2(shownAfter >= 400, qPrintable(seen));
        if (slow)
            QVERIFY2(shownAfter >= 0 && shownAfter <= 400 + 400, qPrintable(seen));
        else if (app.lastLoadLasted() < 400)
            QVERIFY2(shownAfter < 0, qPrintable(seen));
        qInfo("%s", qPrintable(seen));
        QTRY_VERIFY(!indicator->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(BadNetworkTest)
#include "tst_badnetwork.moc"
