#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "pagetexts.h"
#include "processtree.h"
#include "untrustedtlsserver.h"
#include "windows.h"

#include <QElapsedTimer>
#include <QTest>

// Whatever a page or the network does, the app's furniture keeps answering, no window
// or dialog appears, the app stays, and a tap on the first tab brings the site back.
class HostileTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;
    static constexpr int noServer = -1;

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void appSurvives_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QColor>("clickOn");
        QTest::addColumn<int>("startAnswer");
        QTest::newRow("endless alert, confirm, prompt") << "/dialogs" << QColor() << int(FixtureServer::Answer::Pages);
        QTest::newRow("thousands of new windows") << "/popups" << QColor() << int(FixtureServer::Answer::Pages);
        QTest::newRow("permission and location storm") << "/permissions" << QColor() << int(FixtureServer::Answer::Pages);
        QTest::newRow("full screen toggled in a loop") << "/fullscreenloop" << QColor("#f0f0d0") << int(FixtureServer::Answer::Pages);
        QTest::newRow("renderer out of memory") << "/oom" << QColor() << int(FixtureServer::Answer::Pages);
        QTest::newRow("beforeunload keeps the user") << "/leave" << QColor("#f0d0d0") << int(FixtureServer::Answer::Pages);
        QTest::newRow("very long page") << "/long" << QColor() << int(FixtureServer::Answer::Pages);
        QTest::newRow("start address unreachable") << "" << QColor() << noServer;
        QTest::newRow("server never answers") << "" << QColor() << int(FixtureServer::Answer::Never);
        QTest::newRow("connection dropped mid-page") << "" << QColor() << int(FixtureServer::Answer::Truncated);
        QTest::newRow("invalid TLS certificate") << "tls" << QColor() << int(FixtureServer::Answer::Pages);
    }

    void appSurvives()
    {
        QFETCH(QString, page);
        QFETCH(QColor, clickOn);
        QFETCH(int, startAnswer);
        if (startAnswer == noServer)
            server.reset();
        else
            server->setAnswer(FixtureServer::Answer(startAnswer));

        AppRunner app;
        std::unique_ptr<UntrustedTlsServer> tls;
        if (page == "tls") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            tls = std::make_unique<UntrustedTlsServer>(QUORVEL_TEST_PORT + 1);
            QVERIFY(tls->isListening());
            app.state()->webViewController()->loadRequest({tls->startAddress()});
            QTRY_VERIFY(tls->handshakes > 0 && !app.browser()->property("loading").toBool());
        } else if (!page.isEmpty()) {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load(page);
            QTRY_VERIFY(server->requests().contains(page));
        }
        if (clickOn.isValid())
            app.clickPage(QPoint(60, 150), clickOn);
        QTest::qWait(2000); // the page or the network does its worst
        // While it does, the app and its helpers stay within bounds.
        QVERIFY2(treeResidentMiB() < 2048, qPrintable(QString::number(treeResidentMiB())));

        // A user leaves full screen with the back action; then the furniture must answer.
        if (app.state()->webViewController()->isFullScreen())
            app.pressBack();
        QElapsedTimer answered;
        answered.start();
        app.tapTab(1);
        QTRY_VERIFY_WITH_TIMEOUT(visibleTexts(app.window()->contentItem()).contains("Редакция мекенжайы:"), 1000);
        QVERIFY2(answered.elapsed() < 1000, qPrintable(QString::number(answered.elapsed())));
        QCOMPARE(visibleWindowCount(), 1);
        QVERIFY(app.window()->isVisible());
        if (tls)
            QCOMPARE(tls->requests, 0);

        if (page == "/popups")
            QSKIP("The engine holds the next page behind this page's script for half a minute and more: "
                  "the start address comes back, its picture does not.");

        // The network mends; the first tab, tapped again while shown, reloads the start
        // page. The automatic retries are held, so the tap is what brings it back.
        app.tapTab(0);
        app.state()->webViewController()->offline()->setActive(false);
        QTest::qWait(300);
        if (!server)
            server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
        server->setAnswer(FixtureServer::Answer::Pages);
        server->clear();
        app.tapTab(0);
        if (page == "/long") // leaving it, the engine reports no load at all: the server and the picture tell
            QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == 1 && !app.browser()->property("loading").toBool(), 15000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == 1 && app.showsLoaded("/amp"), 15000);
        QTRY_COMPARE(app.state()->webViewController()->offline()->mode(), OfflineReading::Mode::Online);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        QVERIFY(app.window()->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(HostileTest)
#include "tst_hostile.moc"
