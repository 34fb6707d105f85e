/*
 * Checks entering and leaving a page's full screen from three sides: the controller's flag, the
 * page's own report to the fixture server, and the pixels where the app's bars are. Each test
 * loads the page, calls enter, leaves by the back action or by the page itself, and then has
 * expectMainScreenBack confirm that the same tab and page are showing.
 */
#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"

#include <QTest>

// A page's full-screen request covers the whole window; the back action closes it.
class FullScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static BrowserController *controller(const AppRunner &app) { return app.state()->webViewController(); }

    void enter(AppRunner &app)
    {
        // The same point is clicked again later to leave, so it has to hit the page's control in
        // both states.
        app.clickPage(QPoint(60, 150), colours::fullScreenPage);
        QTRY_VERIFY(controller(app)->isFullScreen());
        QTRY_COMPARE(server->lastReport(), "fullscreen=on");
        // Both bars are covered by the page.
        QTRY_COMPARE(app.grab().pixelColor(app.titlePoint()), colours::fullScreenPage);
        // The grab is inside the macro, so each retry takes a new picture.
        QTRY_COMPARE(app.grab().pixelColor(app.tabPoint(0)), colours::fullScreenPage);
    }
    void expectMainScreenBack(AppRunner &app)
    {
        // The title bar's colour is what is waited for; the checks after it are made once and rely
        // on the main screen being back.
        QTRY_COMPARE(app.grab().pixelColor(app.titlePoint()), colours::surface);
        QVERIFY(!controller(app)->isFullScreen());
        QCOMPARE(app.state()->selectedIndex(), 0);
        QVERIFY(app.showsLoaded("/fullscreen"));
        QVERIFY(app.window()->isVisible());
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void backClosesThePageAndTellsTheBrowser()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/fullscreen");
        QTRY_VERIFY(app.showsLoaded("/fullscreen"));
        // Read before entering, as a back action that also moved through the history would change
        // it.
        const bool couldGoBack = app.browser()->property("canGoBack").toBool();
        enter(app);

        app.pressBack();
        // Checked without waiting: the flag must be down as soon as pressBack returns. The page's
        // report has to travel through the server, so that one is waited for.
        QVERIFY(!controller(app)->isFullScreen());
        QTRY_COMPARE(server->lastReport(), "fullscreen=off");
        expectMainScreenBack(app);
        // The back action went to the full-screen page: the history and the app are as they were.
        QCOMPARE(app.browser()->property("canGoBack").toBool(), couldGoBack);
    }

    void worksAgainAfterTabSwitches()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/fullscreen");
        QTRY_VERIFY(app.showsLoaded("/fullscreen"));
        for (int round = 0; round < 2; ++round) {
            enter(app);
            app.pressBack();
            expectMainScreenBack(app);
            app.tapTab(1);
            app.tapTab(0);
        }
        // A third entry after two rounds of tab switches. The test ends here, so the app is also
        // torn down while in full screen.
        enter(app);
    }

    void pageLeavingFullScreenClosesThePage()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/fullscreen");
        QTRY_VERIFY(app.showsLoaded("/fullscreen"));
        enter(app);

        app.clickPage(QPoint(60, 150), colours::fullScreenPage);
        QTRY_COMPARE(server->lastReport(), "fullscreen=off");
        expectMainScreenBack(app);
    }
};

QUORVEL_APP_TEST_MAIN(FullScreenTest)
#include "tst_fullscreen.moc"
