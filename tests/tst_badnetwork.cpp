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

    // The site's fault set (after a first start that keeps the start page, where asked),
    // and the app started over it: "refused" (nothing listens), "closed", "reset", "never"
    // (accepted, never answered), "late" (after 3 s), "tls" (a self-signed certificate),
    // "loop" (a redirect loop) or "503".
    void startOverFault(std::unique_ptr<AppRunner> &app, const QString &fault, bool copyKept)
    {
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
        app = std::make_unique<AppRunner>();
        if (fault == "tls") {
            QTRY_VERIFY(app->showsLoaded("/amp"));
            tls = std::make_unique<UntrustedTlsServer>(QUORVEL_TEST_PORT + 1);
            QVERIFY(tls->isListening());
            app->state()->webViewController()->loadRequest({tls->startAddress()});
        } else if (fault == "loop" || fault == "503") {
            QTRY_VERIFY(app->showsLoaded("/amp"));
            app->load(fault == "loop" ? "/loop" : "/status503");
        }
        // A silent site: at start, the slow copy is promised right after the first frame
        // (measured to the frame in tst_slowlink), the give-up after 30 s, counted here from
        // the request's arrival, a little after the load began.
        if (fault == "never")
            QTRY_VERIFY(sinceAsked() >= 0);
    }

    qint64 sinceAsked() const { return server->sinceRequest("/amp"); }

    // What the reader sees, for the metadata's and the reviewers' eyes.
    static void shoot(AppRunner &app, const QString &name)
    {
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/bad-network-%1.png").arg(name));
    }

    // The fault clears: the site answers again.
    void faultClears()
    {
        if (!server)
            server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
        server->setAnswer(FixtureServer::Answer::Pages);
    }

    // The start page comes back by the next retry: promised at most 60 s apart.
    static void backByTheNextRetry(AppRunner &app)
    {
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp") && offline(app)->mode() == OfflineReading::Mode::Online,
                                 60000 + 3000);
        QTRY_COMPARE(pageColour(app), colours::startPage);
    }

    // Not a network fault: nothing is tried again by itself. (The engine asks for the site's
    // icon once a page is shown, whenever it gets to it; that is no retry.)
    void nothingTriedAgain()
    {
        const auto pageRequests = [&] { return server->requests().filter(QRegularExpression("^(?!/favicon\\.ico$)")); };
        const QStringList requests = pageRequests();
        // Past the first retry that a missing network gets, promised at 2 s.
        QTest::qWait(2000 + 1500);
        QCOMPARE(pageRequests(), requests);
    }

    std::unique_ptr<UntrustedTlsServer> tls;

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        offlineFolder().removeRecursively();
    }
    void cleanup() { tls.reset(); }

    // Over a fault, the kept copy of the start page under its banner; a silent site's slow
    // copy within 1 s of the request. Back by itself once the fault clears: a silent site's
    // late page replaces its copy without a tap.
    void keptCopyOverAFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("banner");
        QTest::newRow("connection refused") << "refused" << "Интернет байланысы жоқ";
        QTest::newRow("closed without an answer") << "closed" << "Интернет байланысы жоқ";
        QTest::newRow("accepted and never answered") << "never" << "Байланыс баяу";
    }
    void keptCopyOverAFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, banner);
        std::unique_ptr<AppRunner> app;
        startOverFault(app, fault, true);
        if (QTest::currentTestFailed())
            return;
        const QRegularExpression pattern("^" + banner + " · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$");
        const auto copyShown = [&] { return texts(*app).filter(pattern).size() == 1; };
        if (fault == "never")
            QVERIFY2(waitUntil(copyShown, [this] { return sinceAsked(); }, 1000), "no slow copy 1 s after the request");
        else
            QTRY_VERIFY_WITH_TIMEOUT(copyShown(), 10000);
        QTRY_COMPARE(pageColour(*app), colours::startPage);
        shoot(*app, fault + "-copy");

        faultClears();
        if (fault == "never") {
            server->answerSilent();
            QTRY_COMPARE(offline(*app)->mode(), OfflineReading::Mode::Online);
            QVERIFY(app->showsLoaded("/amp"));
        } else {
            backByTheNextRetry(*app);
        }
    }

    // Over a fault with nothing kept, the app's page for a missing network and its
    // "Қайталау"; a silent site's given up not before 29 s and by 31.5 s after the request.
    // Back by itself once the fault clears.
    void offlinePageOverAFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("closed without an answer") << "closed";
        QTest::newRow("reset after the request") << "reset";
        QTest::newRow("accepted and never answered") << "never";
    }
    void offlinePageOverAFault()
    {
        QFETCH(QString, fault);
        std::unique_ptr<AppRunner> app;
        startOverFault(app, fault, false);
        if (QTest::currentTestFailed())
            return;
        const auto pageShown = [&] { return texts(*app).contains("Интернет байланысы жоқ"); };
        if (fault == "never") {
            QVERIFY2(waitUntil(pageShown, [this] { return sinceAsked(); }, 31500), "not given up 31.5 s after the request");
            QVERIFY2(sinceAsked() >= 29000, qPrintable(QStringLiteral("given up after %1 ms").arg(sinceAsked())));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(pageShown(), 10000);
        }
        QVERIFY(texts(*app).contains("Қайталау"));
        QTRY_COMPARE(pageColour(*app), colours::surface);
        shoot(*app, fault);

        faultClears();
        backByTheNextRetry(*app);
    }

    // A site that answers late, or with its own error page, is shown as it answered: over
    // the start page's copy, the live page takes its place once the copy has said nothing is
    // selected in it. An error page is not tried again.
    void siteAnswerShown_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("answers after 3 s") << "late" << true;
        QTest::newRow("HTTP 503") << "503" << false;
    }
    void siteAnswerShown()
    {
        QFETCH(QString, fault);
        QFETCH(bool, copyKept);
        std::unique_ptr<AppRunner> app;
        startOverFault(app, fault, copyKept);
        if (QTest::currentTestFailed())
            return;
        const bool errorPage = fault == "503";
        QTRY_VERIFY_WITH_TIMEOUT(app->showsLoaded(errorPage ? "/status503" : "/amp"), 5000);
        QTRY_COMPARE(pageColour(*app), errorPage ? colours::serverErrorPage : colours::startPage);
        QTRY_COMPARE(offline(*app)->mode(), OfflineReading::Mode::Online);
        shoot(*app, fault + (copyKept ? "-copy" : ""));
        if (errorPage) {
            faultClears();
            nothingTriedAgain();
        }
    }

    // A failure that no network brings back: the app's own page with its cause, never the
    // engine's; a refused certificate offers nothing to go on to. Not tried again.
    void failurePageForAFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("self-signed certificate") << "tls" << "Сайттың қауіпсіздік сертификаты жарамсыз.";
        QTest::newRow("redirect loop") << "loop" << "Сайт бетті шексіз қайта бағыттап тұр.";
    }
    void failurePageForAFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        std::unique_ptr<AppRunner> app;
        startOverFault(app, fault, false);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(texts(*app).contains(cause), 10000);
        QTRY_COMPARE(pageColour(*app), colours::surface);
        QCOMPARE(texts(*app).contains("Қайталау"), fault != "tls");
        if (tls)
            QCOMPARE(tls->requests, 0);
        shoot(*app, fault);

        faultClears();
        nothingTriedAgain();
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
