/*
 * Drives the app's window with clicks, taps and keys, and judges the outcome by what the fixture
 * server was asked for, what the browser item says of its history and what is drawn. init()
 * restarts the server before each test, so request counts start afresh. Tests that need a page to
 * go back to call followLink() once the start page has loaded.
 */
#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "pagetexts.h"
#include "picture.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

namespace {
// A Qt message handler is a plain function and cannot capture anything, so what it collects has to
// live outside the test.
QStringList logged;
void recordMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category goes first, so that a failed comparison shows where the message came from.
    logged << QString::fromLatin1(context.category) + ": " + message;
}
}

// The app against the real Qt WebEngine and pages served on 127.0.0.1.
class BrowserTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static bool holdsStyledControl(QQuickItem *item)
    {
        // Goes down the visual children and stops at the first match. Asking for the base class by
        // name covers each kind of control without Qt's private headers.
        const QList<QQuickItem *> children = item->childItems();
        return item->inherits("QQuickControl")
               || std::any_of(children.begin(), children.end(), holdsStyledControl);
    }

    static void followLink(AppRunner &app)
    {
        app.clickPage(app.bodyCentre(), colours::startPage);
        QTRY_VERIFY(app.showsLoaded("/second"));
        // The history can be updated after the page shows; callers go back or read this property
        // straight away, so it is awaited here.
        QTRY_VERIFY(app.browser()->property("canGoBack").toBool());
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    // The style's controls cost the start a good part of its time: the furniture and the
    // browser do without them, and the parts that use them load them when first shown.
    void startsWithoutTheStyledControls()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QVERIFY(!holdsStyledControl(app.window()->contentItem()));
        app.tapTab(1);
        QTRY_VERIFY(holdsStyledControl(app.window()->contentItem()));
    }

    // The bars wait for the browser's first navigation to start, not for the site: a site
    // that never answers still gets the title and the tabs.
    void barsShownOnceTheNavigationHasStarted()
    {
        // Set before the app exists, because the app asks for the start page as it starts.
        server->setAnswer(FixtureServer::Answer::Never);
        AppRunner app;
        // The request's arrival proves that the navigation has begun, while its answer is still
        // held back.
        QTRY_COMPARE(server->count("/amp"), 1);
        // The site's name drawn in the title bar, the tabs' labels in the bottom bar.
        const int width = app.window()->width();
        const int height = app.window()->height();
        // The strip ends at 52, short of the title bar's lower edge at 56, so a line drawn along
        // that edge would not count as the title.
        QTRY_VERIFY(!picture::inkBounds(app.grab(), QRect(0, 0, width, 52), colours::surface).isEmpty());
        QTRY_VERIFY(!picture::inkBounds(app.grab(), QRect(0, height - 50, width, 50), colours::surface).isEmpty());
        server->answerSilent();
    }

    void startPageRequestedOnce()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // Time for a second request to arrive, if there were one.
        QTest::qWait(300);
        QCOMPARE(server->count("/amp"), 1);
        QCOMPARE(app.state()->selectedIndex(), 0);
    }

    void pageConsoleStaysOutOfTheLog()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // Drops whatever an earlier recording left, so the list holds only what is logged while
        // the handler below is installed.
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        app.load("/console");
        QTRY_COMPARE(server->reports(), QStringList{"console=written"});
        // The report shows that the page has run its script, but console messages come from the
        // engine's page process by another way and may arrive later.
        QTest::qWait(200);
        // Put back before the comparison, so that the test's own output goes its usual way.
        qInstallMessageHandler(previous);
        QCOMPARE(logged.join("\n"), QString());
    }

    void tapOnCurrentFirstTabReloads()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        followLink(app);
        app.tapTab(0);
        // One request from the start and one from the tap: the first tab goes back to the start
        // page and does not reload /second.
        QTRY_COMPARE(server->count("/amp"), 2);
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QCOMPARE(app.state()->selectedIndex(), 0);
    }

    void tabSwitchKeepsThePage()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        followLink(app);
        server->clear();
        QQuickItem *const shown = app.browser();

        app.tapTab(1);
        // The browser item leaves the window but is not destroyed, and so keeps its page and
        // history for the way back.
        QCOMPARE(shown->window(), nullptr);
        app.tapTab(0);
        QCOMPARE(app.browser(), shown);
        QCOMPARE(shown->window(), app.window());
        QTest::qWait(300);
        QCOMPARE(server->requests(), QStringList());
        QVERIFY(app.showsLoaded("/second"));
        QVERIFY(shown->property("canGoBack").toBool());
    }

    void backStepsThroughHistoryThenLeaves()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        followLink(app);

        app.pressBack();
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // Awaited because the next press closes the window only when there is no page left to go
        // back to.
        QTRY_VERIFY(!app.browser()->property("canGoBack").toBool());
        QVERIFY(app.window()->isVisible());

        app.pressBack();
        QTRY_VERIFY(!app.window()->isVisible());
    }

    void keyboardReachesTheTabs_data()
    {
        QTest::addColumn<Qt::Key>("activate");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    void keyboardReachesTheTabs()
    {
        QFETCH(Qt::Key, activate);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        auto focused = [&] { return QAccessible::queryAccessibleInterface(app.window()->activeFocusItem()); };
        // The page may take some of the presses for itself, so the number needed is not fixed; ten
        // is the bound, and the checks after the loop fail if the focus never arrives.
        for (int presses = 0; presses < 10; ++presses) {
            QTest::keyClick(app.window(), Qt::Key_Tab);
            // The page answers Tab asynchronously, and hands the focus back the same way.
            QTest::qWait(50);
            if (focused() && focused()->text(QAccessible::Name) == "Байланыс")
                break;
        }
        QVERIFY(focused());
        QCOMPARE(focused()->role(), QAccessible::PageTab);
        QCOMPARE(focused()->text(QAccessible::Name), "Байланыс");
        // Reaching the tab with the focus does not select it; that takes the key press below.
        QVERIFY(!focused()->state().checked);

        QTest::keyClick(app.window(), activate);
        QCOMPARE(app.state()->selectedIndex(), 1);
        QVERIFY(visibleTexts(app.window()->contentItem()).contains("Редакция мекенжайы:"));
        QVERIFY(focused()->state().checked);

        QTest::keyClick(app.window(), Qt::Key_Left);
        QCOMPARE(focused()->text(QAccessible::Name), "Басты бет");
        QTest::keyClick(app.window(), activate);
        QCOMPARE(app.state()->selectedIndex(), 0);
    }
};

QUORVEL_APP_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
