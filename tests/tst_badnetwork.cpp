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

        if (shown == "kept copy" || shown == "slow copy") {
            const QString banner = shown == "kept copy" ? "Интернет байланысы жоқ" : "Байланыс баяу";
            const QRegularExpression pattern("^" + banner + " · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$");
            QTRY_VERIFY_WITH_TIMEOUT(texts(app).filter(pattern).size() == 1, OfflineReading::slowCopyMs + 2000);
            QTRY_COMPARE(pageColour(app), colours::startPage);
        } else if (shown == "offline page") {
            QTRY_VERIFY_WITH_TIMEOUT(texts(app).contains("Интернет байланысы жоқ"), OfflineReading::noAnswerMs + 3000);
            QVERIFY(texts(app).contains("Қайталау"));
            QTRY_COMPARE(pageColour(app), colours::surface);
        } else if (shown == "site's page") {
            QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded(fault == "503" ? "/status503" : "/amp"), 5000);
            QTRY_COMPARE(pageColour(app), fault == "503" ? colours::serverErrorPage : colours::startPage);
            QCOMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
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
            QTest::qWait(OfflineReading::firstRetryMs * 2);
            QCOMPARE(pageRequests(), requests);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp") && offline(app)->mode() == OfflineReading::Mode::Online,
                                 OfflineReading::longestRetryMs);
        QTRY_COMPARE(pageColour(app), colours::startPage);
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
        bool everShown = false;
        QObject::connect(indicator, &QQuickItem::visibleChanged, indicator, [&] { everShown = everShown || indicator->isVisible(); });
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
        QCOMPARE(everShown, slow);
        QTRY_VERIFY(!indicator->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(BadNetworkTest)
#include "tst_badnetwork.moc"
