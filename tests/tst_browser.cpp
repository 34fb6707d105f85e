#include "apprunner.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"

#include <QTest>

// The app against the real Qt WebEngine and pages served on 127.0.0.1.
class BrowserTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static QQuickItem *browser(const AppRunner &app) { return app.state()->webViewController()->browser(); }
    static QString shownPath(const AppRunner &app) { return browser(app)->property("url").toUrl().path(); }
    static bool loaded(const AppRunner &app, const QString &path)
    {
        return shownPath(app) == path && !browser(app)->property("loading").toBool();
    }
    void followLink(AppRunner &app)
    {
        // A real click, so the navigation carries a user gesture and makes a history entry.
        // Chromium routes input only once the page's first frame is on screen.
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), QColor("#cfe8ff"));
        QTest::mouseMove(app.window(), app.bodyCentre());
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, app.bodyCentre());
        QTRY_VERIFY(loaded(app, "/second"));
        QTRY_VERIFY(browser(app)->property("canGoBack").toBool());
    }

private slots:
    void init()
    {
        server.reset();
        server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
        QVERIFY(server->isListening());
    }

    void startPageRequestedOnce()
    {
        AppRunner app;
        QTRY_VERIFY(loaded(app, "/amp"));
        QTest::qWait(300);
        QCOMPARE(server->count("/amp"), 1);
        QCOMPARE(app.state()->selectedIndex(), 0);
    }

    void tapOnCurrentFirstTabReloads()
    {
        AppRunner app;
        QTRY_VERIFY(loaded(app, "/amp"));
        followLink(app);
        app.tapTab(0);
        QTRY_COMPARE(server->count("/amp"), 2);
        QTRY_VERIFY(loaded(app, "/amp"));
        QCOMPARE(app.state()->selectedIndex(), 0);
    }

    void tabSwitchKeepsThePage()
    {
        AppRunner app;
        QTRY_VERIFY(loaded(app, "/amp"));
        followLink(app);
        server->clear();
        QQuickItem *const shown = browser(app);

        app.tapTab(1);
        QCOMPARE(shown->window(), nullptr);
        app.tapTab(0);
        QCOMPARE(browser(app), shown);
        QCOMPARE(shown->window(), app.window());
        QTest::qWait(300);
        QCOMPARE(server->requests(), QStringList());
        QVERIFY(loaded(app, "/second"));
        QVERIFY(shown->property("canGoBack").toBool());
    }

    void backStepsThroughHistoryThenLeaves()
    {
        AppRunner app;
        QTRY_VERIFY(loaded(app, "/amp"));
        followLink(app);

        app.pressBack();
        QTRY_VERIFY(loaded(app, "/amp"));
        QTRY_VERIFY(!browser(app)->property("canGoBack").toBool());
        QVERIFY(app.window()->isVisible());

        app.pressBack();
        QTRY_VERIFY(!app.window()->isVisible());
    }

    void backKeysReachTheAppWhileTheBrowserHasFocus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Alt+Left") << 0;
        QTest::newRow("Back key") << 1;
        QTest::newRow("mouse back button") << 2;
    }

    void backKeysReachTheAppWhileTheBrowserHasFocus()
    {
        QFETCH(int, kind);
        AppRunner app;
        QTRY_VERIFY(loaded(app, "/amp"));
        followLink(app);
        QTRY_VERIFY(browser(app)->hasActiveFocus());

        if (kind == 0)
            QTest::keyClick(app.window(), Qt::Key_Left, Qt::AltModifier);
        else if (kind == 1)
            QTest::keyClick(app.window(), Qt::Key_Back);
        else
            QTest::mouseClick(app.window(), Qt::BackButton, {}, app.bodyCentre());
        QTRY_VERIFY(loaded(app, "/amp"));
        QVERIFY(app.window()->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
