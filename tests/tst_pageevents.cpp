/*
 * Drives the real app against a local fixture server and checks what a web page is told when it
 * raises dialogs, permission requests, a file chooser or new windows. Tests first let the start
 * page finish, then load a fixture page, click it, and read the answer from the reports the server
 * has collected. Where a new window or dialog might appear, they also count the visible windows.
 * Reports and request counts live in the server member, which is restarted before each test.
 */
#include "apprunner.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "windows.h"

#include <QTest>

namespace {
// How a denied camera or screen request reaches the page: Qt 6.11's engine reports the
// denial as an aborted request ("Invalid state").
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
const QString mediaDenied = QStringLiteral("AbortError");
#else
const QString mediaDenied = QStringLiteral("NotAllowedError");
#endif
}

// The browser answers page events itself, with fixed answers and nothing on screen.
class PageEventsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    void open(AppRunner &app, const QString &pathAndQuery)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load(pathAndQuery);
        QTRY_VERIFY(app.showsLoaded(pathAndQuery));
    }

private slots:
    // Qt Test runs this before each data row too, so exact report and request counts below hold
    // for one row.
    void init() { QVERIFY(restartFixtureServer(server)); }

    void answers_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("answer");
        QTest::newRow("alert acknowledged") << "alert" << "returned";
        QTest::newRow("confirm is false") << "confirm" << "false";
        // The expected text is two quote characters, so the full report reads prompt="" and an
        // empty string differs from a missing one.
        QTest::newRow("prompt is the empty text") << "prompt" << "\"\"";
        QTest::newRow("location refused") << "geolocation" << "1";
        QTest::newRow("camera and microphone denied") << "camera" << mediaDenied;
        QTest::newRow("screen capture denied") << "screen" << mediaDenied;
        QTest::newRow("notifications denied") << "notifications" << "denied";
        QTest::newRow("file chooser gets no file") << "files" << "0";
        QTest::newRow("no script bridge to the app") << "bridge" << "none";
    }

    void answers()
    {
        QFETCH(QString, event);
        QFETCH(QString, answer);
        AppRunner app;
        open(app, "/events?case=" + event);
        app.clickPage(QPoint(60, 150), QColor("#d0f0d0"));
        QTRY_VERIFY(!server->reports().isEmpty());
        QCOMPARE(server->reports().first(), event + "=" + answer);
        // Checked after the report is in, when the event has been answered: a dialog in a window
        // of its own would make this 2.
        QCOMPARE(visibleWindowCount(), 1);
    }

    void deniedStaysDeniedAcrossReload()
    {
        AppRunner app;
        open(app, "/events?case=geolocation");
        // The loop counter doubles as the expected number of reports: one after the first click,
        // two after the second. A refusal that wore off on reload would change the second report.
        for (int load = 1; load <= 2; ++load) {
            app.clickPage(QPoint(60, 150), QColor("#d0f0d0"));
            QTRY_COMPARE(server->reports().size(), load);
            QCOMPARE(server->lastReport(), "geolocation=1");
            app.browser()->metaObject()->invokeMethod(app.browser(), "reload");
            // The address is the same before and after a reload, so the page check alone could
            // pass on the old page. The request count, 2 after the first pass and 3 after the
            // second, shows that the new one was fetched.
            QTRY_VERIFY(server->count("/events?case=geolocation") == load + 1 && app.showsLoaded("/events?case=geolocation"));
        }
    }

    void pageCannotKeepTheUser()
    {
        AppRunner app;
        open(app, "/leave");
        app.clickPage(QPoint(60, 150), QColor("#f0d0d0"));
        // The tab is tapped once the page has reported itself armed; sooner, leaving would prove
        // nothing.
        QTRY_COMPARE(server->reports(), QStringList{"leave=armed"});
        app.tapTab(0);
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QCOMPARE(visibleWindowCount(), 1);
    }

    void newWindowsLoadInTheOneBrowser_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("target=_blank link") << QPoint(60, 300) << QColor("#fff0a0");
        QTest::newRow("window.open()") << QPoint(60, 700) << QColor("#a0f0f0");
    }

    void newWindowsLoadInTheOneBrowser()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        AppRunner app;
        open(app, "/newwindow");
        app.clickPage(point, colour);
        QTRY_VERIFY(app.showsLoaded("/second"));
        QCOMPARE(visibleWindowCount(), 1);

        // Stepping back to the opener shows that the new page joined the same browser's history
        // instead of replacing the browser.
        app.pressBack();
        QTRY_VERIFY(app.showsLoaded("/newwindow"));
        QVERIFY(app.window()->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(PageEventsTest)
#include "tst_pageevents.moc"
