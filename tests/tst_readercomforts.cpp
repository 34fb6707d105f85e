/*
 * Presses keys and mouse buttons in the running app and checks reload, history, zoom, full screen
 * and quitting, then the stored zoom and window place, then the contact page's address lines. The
 * keys page reports its width and the keys it receives to the fixture server, so zoom is measured
 * from inside the page, and a key the app should have kept for itself shows up as a report. Stored
 * settings and server are reset before each test, which the exact widths and counts rely on. Tests
 * of kept state start the app twice within one test.
 */
#include "apprunner.h"
#include "colours.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "readersettings.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QScreen>
#include <QTest>

// A key with its modifiers as one test value. An empty Key{} marks a row that uses a mouse button
// instead.
struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
};
// Test data columns hold their values by metatype, which addColumn<Key>() and QFETCH need.
Q_DECLARE_METATYPE(Key)

namespace {
// The contact lines that open an address, with the address.
QList<QQuickItem *> addressLines(QQuickItem *root)
{
    QList<QQuickItem *> lines;
    for (QQuickItem *child : root->childItems()) {
        // The class is matched by name, which needs no private Qt Quick header. Lines without an
        // address are passed over.
        if (child->isVisible() && child->inherits("QQuickTextEdit") && !child->property("address").toString().isEmpty())
            lines << child;
        lines << addressLines(child);
    }
    return lines;
}

// The middle of the address in its line, in window coordinates.
QPoint addressPoint(QQuickItem *line)
{
    // One past the start of the address: if it begins at position 8, this is 9, the edge between
    // its first and second characters. The two pixels added below move the point off that edge and
    // into the second character.
    const int at = line->property("addressAt").toInt() + 1;
    QRectF box;
    QMetaObject::invokeMethod(line, "positionToRectangle", Q_RETURN_ARG(QRectF, box), Q_ARG(int, at));
    return line->mapToScene(box.center()).toPoint() + QPoint(2, 0);
}
}

// The keys every browser answers, the kept zoom and window, and the contact page's
// addresses, against the real browser.
class ReaderComfortsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    // Reports keep their order of arrival, so the last entry is the page's current width.
    QStringList widths() const { return server->reports().filter(QRegularExpression("^width=")); }
    // Keys other than the modifiers alone, which pages may see.
    QStringList keysSeen() const
    {
        // The lookahead drops a report that is exactly a modifier, such as key=Control, and keeps
        // the others, such as key=a or key=F5.
        return server->reports().filter(QRegularExpression("^key=(?!(Control|Shift|Alt|Meta)$)"));
    }

    // The keys page, loaded and focused, with the page shown to take keys.
    void openKeysPage(AppRunner &app)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/keys");
        QTRY_VERIFY(app.showsLoaded("/keys"));
        app.clickPage(app.bodyCentre(), colours::keysPage);
        // A first width report shows that the page's script is running, and lets callers use
        // constLast(), which needs a list that isn't empty.
        QTRY_VERIFY(!widths().isEmpty());
    }

    static void press(AppRunner &app, Key key) { QTest::keyClick(app.window(), Qt::Key(key.key), key.modifiers); }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        // Zoom and window place are stored between runs of the app. Left over from another test,
        // they would upset the starting width of 420 that the zoom tests count on.
        readerSettings().clear();
    }

    void reloadKeys_data()
    {
        QTest::addColumn<Key>("key");
        QTest::newRow("F5") << Key{Qt::Key_F5, {}};
        QTest::newRow("Ctrl+R") << Key{Qt::Key_R, Qt::ControlModifier};
    }

    void reloadKeys()
    {
        QFETCH(Key, key);
        AppRunner app;
        openKeysPage(app);
        press(app, key);
        // The first request came from openKeysPage(), the second from the key under test.
        QTRY_COMPARE(server->count("/keys"), 2);
        QTRY_VERIFY(app.showsLoaded("/keys"));
        // The page takes other keys, but never these. The reloaded page has the input once
        // its first frame is on screen, which no picture tells from the old page's: tapped
        // and typed to until it takes a key.
        const auto pageTakesAKey = [&] {
            // Each retry of the wait below taps and types again, so several key=a reports may
            // arrive.
            app.clickPage(app.bodyCentre(), colours::keysPage);
            QTest::keyClick(app.window(), Qt::Key_A);
            QTest::qWait(200);
            return !keysSeen().isEmpty();
        };
        QTRY_VERIFY(pageTakesAKey());
        // Compares sizes because the number of tries isn't known. A reload key that reached the
        // page, as key=F5 for example, would be counted on the right but not on the left.
        QCOMPARE(keysSeen().filter("key=a").size(), keysSeen().size());
    }

    void historyKeys_data()
    {
        // A row sets either the key or the button and leaves the other empty; the test sends the
        // mouse click when a button is given.
        QTest::addColumn<Key>("key");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("forward");
        QTest::newRow("Alt+Left") << Key{Qt::Key_Left, Qt::AltModifier} << Qt::NoButton << false;
        QTest::newRow("Back key") << Key{Qt::Key_Back, {}} << Qt::NoButton << false;
        QTest::newRow("mouse back button") << Key{} << Qt::BackButton << false;
        QTest::newRow("Alt+Right") << Key{Qt::Key_Right, Qt::AltModifier} << Qt::NoButton << true;
        QTest::newRow("mouse forward button") << Key{} << Qt::ForwardButton << true;
    }

    // While the page has the focus, the keys step through its history, not the page.
    void historyKeys()
    {
        QFETCH(Key, key);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, forward);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // A tap on the start page leads to /second, which puts one step of history behind the
        // browser.
        app.clickPage(app.bodyCentre(), colours::startPage);
        QTRY_VERIFY(app.showsLoaded("/second"));
        QTRY_VERIFY(app.browser()->property("canGoBack").toBool());
        // Going forward needs a page ahead, so this steps back first. Forward rows then start on
        // /amp and should end on /second, the others the reverse.
        if (forward) {
            app.pressBack();
            QTRY_VERIFY(app.showsLoaded("/amp"));
        }
        // Without focus in the browser the key wouldn't pass by the page at all, and the test
        // would show less than it means to.
        QTRY_VERIFY(app.browser()->hasActiveFocus());
        if (button != Qt::NoButton)
            QTest::mouseClick(app.window(), button, {}, app.bodyCentre());
        else
            press(app, key);
        QTRY_VERIFY(app.showsLoaded(forward ? "/second" : "/amp"));
        // The same back action could also close the app; here it must have been spent on the
        // history.
        QVERIFY(app.window()->isVisible());
    }

    void zoomKeys_data()
    {
        QTest::addColumn<QList<Key>>("zoomFirst");
        QTest::addColumn<QList<Key>>("keys");
        QTest::addColumn<int>("width");
        // The page is 420 wide at 100 %, and its width shrinks as zoom grows: 420 / 1.1 gives 382,
        // 420 / 0.9 gives 467. Two steps in reach 125 %, or 336.
        const Key zoomIn{Qt::Key_Equal, Qt::ControlModifier};
        QTest::newRow("Ctrl+= zooms in") << QList<Key>{} << QList<Key>{zoomIn} << 382;
        QTest::newRow("Ctrl++ zooms in") << QList<Key>{} << QList<Key>{{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier}} << 382;
        QTest::newRow("Ctrl+- zooms out") << QList<Key>{} << QList<Key>{{Qt::Key_Minus, Qt::ControlModifier}} << 467;
        QTest::newRow("Ctrl+0 resets") << QList<Key>{zoomIn, zoomIn} << QList<Key>{{Qt::Key_0, Qt::ControlModifier}} << 420;
    }

    void zoomKeys()
    {
        QFETCH(QList<Key>, zoomFirst);
        QFETCH(QList<Key>, keys);
        QFETCH(int, width);
        AppRunner app;
        openKeysPage(app);
        QCOMPARE(widths().constLast(), "width=420");
        // Where the keys under test would change nothing at 100 %, the page is zoomed first.
        for (const Key &key : zoomFirst)
            press(app, key);
        // Waits for the zoomed width before the reset key is pressed. Otherwise the 420 reported
        // on loading could pass for the result of the reset.
        if (!zoomFirst.isEmpty())
            QTRY_COMPARE(widths().constLast(), "width=336");
        for (const Key &key : keys)
            press(app, key);
        // Skips the six characters of "width=" and allows one pixel either way for rounding.
        QTRY_VERIFY2(qAbs(widths().constLast().mid(6).toInt() - width) <= 1, qPrintable(widths().constLast()));
        // The zoom keys must be used up by the app and not reach the page.
        QCOMPARE(keysSeen(), QStringList());
    }

    void windowFullScreenKey()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.clickPage(app.bodyCentre(), colours::startPage);
        QTRY_VERIFY(app.showsLoaded("/second"));
        QTest::keyClick(app.window(), Qt::Key_F11);
        QTRY_COMPARE(app.window()->visibility(), QWindow::FullScreen);
        // The back action steps back through the page, not out of the window's full screen.
        app.pressBack();
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QCOMPARE(app.window()->visibility(), QWindow::FullScreen);
        // It works on the contact page too.
        app.tapTab(1);
        // The same key pressed again leaves full screen, this time with the contact page in front.
        QTest::keyClick(app.window(), Qt::Key_F11);
        QTRY_COMPARE(app.window()->visibility(), QWindow::Windowed);
    }

    void quitKey_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("browser") << 0;
        QTest::newRow("contact page") << 1;
    }

    void quitKey()
    {
        QFETCH(int, tab);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.tapTab(tab);
        QTest::keyClick(app.window(), Qt::Key_Q, Qt::ControlModifier);
        // Quitting is seen as the window disappearing, from either tab.
        QTRY_VERIFY(!app.window()->isVisible());
    }

    void browserKeysRestOnTheContactPage()
    {
        AppRunner app;
        openKeysPage(app);
        app.tapTab(1);
        QTest::keyClick(app.window(), Qt::Key_F5);
        QTest::keyClick(app.window(), Qt::Key_Equal, Qt::ControlModifier);
        // Nothing should happen, so there is no event to wait for. The pause gives a wrongly
        // handled key time to show itself as a second request or a new width.
        QTest::qWait(500);
        QCOMPARE(server->count("/keys"), 1);
        app.tapTab(0);
        // A zoom made behind the contact page might be reported only when the page is shown again,
        // so this waits before reading the width.
        QTest::qWait(300);
        QCOMPARE(widths().constLast(), "width=420");
    }

    void zoomAndWindowAreKept()
    {
        {
            // The inner block ends the first app before the second one starts, so what the second
            // one shows can have come only from what was stored.
            AppRunner app;
            openKeysPage(app);
            QTest::keyClick(app.window(), Qt::Key_Equal, Qt::ControlModifier);
            QTest::keyClick(app.window(), Qt::Key_Equal, Qt::ControlModifier);
            app.window()->setGeometry(100, 120, 500, 700);
            QTRY_COMPARE(app.window()->geometry(), QRect(100, 120, 500, 700));
            QTest::qWait(1000); // the window system confirms, the place is saved once it settles
        }
        AppRunner app;
        QTRY_COMPARE(app.window()->geometry(), QRect(100, 120, 500, 700));
        // Two presses of the zoom key, 100 to 110 to 125 %, must come back as the same factor.
        QTRY_COMPARE(app.browser()->property("zoomFactor").toDouble(), 1.25);
    }

    void maximisedIsKept()
    {
        {
            AppRunner app;
            app.window()->showMaximized();
            QTRY_VERIFY(app.window()->windowStates() & Qt::WindowMaximized);
            QTest::qWait(1000);
            // Read while the app is still running, so the state must be stored without waiting for
            // the window to close.
            QVERIFY(readerSettings().value("window/maximized").toBool());
        }
        AppRunner app;
        QTRY_VERIFY(app.window()->windowStates() & Qt::WindowMaximized);
    }

    void placeOnAnUnpluggedScreenFallsBack()
    {
        // Written before the app starts, because the place is applied at startup. The rectangle
        // begins at (5000, 4000), meant to lie beyond the connected screens.
        readerSettings().setValue("window/geometry", QRect(5000, 4000, 600, 800));
        readerSettings().setValue("window/maximized", true);
        AppRunner app;
        const QRect geometry = app.window()->geometry();
        // The stored 600 by 800 is dropped along with the position, and the window opens at 420 by
        // 860. The stored maximised state must not be applied either.
        QCOMPARE(geometry.size(), QSize(420, 860));
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(geometry));
        QVERIFY(!(app.window()->windowStates() & Qt::WindowMaximized));
    }

    void contactAddressesOpenOnTheDesktop()
    {
        // Stands ready before the app starts and outlives it, collecting the opened addresses for
        // the comparison below.
        FakeOpener opener;
        AppRunner app;
        app.tapTab(1);
        const QList<QQuickItem *> lines = addressLines(app.window()->contentItem());
        QCOMPARE(lines.size(), 4);
        for (QQuickItem *line : lines) {
            // Separate taps, not a double click with the one before.
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            QTest::mouseMove(app.window(), addressPoint(line));
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, addressPoint(line));
        }
        // The order proves that each tap opened its own line: phone, mail, phone, mail, as
        // addressLines() returned them.
        QTRY_COMPARE(opener.opened(),
                     QStringList({"tel:+77272123456", "mailto:info@quorvel.kz", "tel:+77011234567", "mailto:ads@quorvel.kz"}));

        // The pointer over an address is a hand.
        QTest::mouseMove(app.window(), addressPoint(lines.at(1)));
        QTRY_COMPARE(app.window()->cursor().shape(), Qt::PointingHandCursor);
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/contact-pointer-on-address.png"));
    }

    void contactAddressReachedByTabOpensOnEnter()
    {
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.tapTab(1);
        QQuickItem *const mail = addressLines(app.window()->contentItem()).at(1);
        // Tab moves the focus until it lands on the mail line, giving up after ten presses; the
        // comparison below then reports the miss.
        for (int presses = 0; presses < 10 && app.window()->activeFocusItem() != mail; ++presses)
            QTest::keyClick(app.window(), Qt::Key_Tab);
        QCOMPARE(app.window()->activeFocusItem(), mail);
        QTest::keyClick(app.window(), Qt::Key_Return);
        QTRY_COMPARE(opener.opened(), QStringList{"mailto:info@quorvel.kz"});
    }

    void contactLinesAreSelectable()
    {
        AppRunner app;
        app.tapTab(1);
        QQuickItem *const line = addressLines(app.window()->contentItem()).at(1);
        // The page laid out and on screen before the drag is aimed at it.
        QTRY_VERIFY(line->isVisible() && line->width() > 0);
        app.grab();
        // A drag over the words before the address selects them.
        const QPoint from = line->mapToScene(QPointF(1, line->height() / 2)).toPoint();
        // Ends just left of the point used for clicking the address, so the drag covers the words
        // before it.
        const QPoint to = addressPoint(line) - QPoint(6, 0);
        QTest::mousePress(app.window(), Qt::LeftButton, {}, from);
        // Moves in fifths of the way, as a hand would: over 50 pixels it stops at 10, 20, 30, 40
        // and 50. A single jump might not be taken as a drag.
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(app.window(), from + (to - from) * step / 5);
        QTest::mouseRelease(app.window(), Qt::LeftButton, {}, to);
        // Only the beginning is compared, since the exact character where the drag ends depends on
        // the font.
        QTRY_VERIFY2(line->property("selectedText").toString().startsWith("E-mail"),
                     qPrintable(line->property("selectedText").toString()));
    }
};

QUORVEL_APP_TEST_MAIN(ReaderComfortsTest)
#include "tst_readercomforts.moc"
