#include "appprocess.h"
#include "apprunner.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "pagetexts.h"
#include "picture.h"
#include "touchscreen.h"

#include <QClipboard>
#include <QDir>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The plain background of the touch fixture. Finding it at plainPoint is the sign that the page is
// painted and not merely loaded.
const QColor touchPage{"#d8ecd0"};
const QColor contactSurface{"#fef7ff"};
// The border of the engine's own touch strip ("Cut", "Copy", "Paste", "...").
const QColor engineStripBorder{"#a9a9a9"};
// Where the touch fixture's parts lie, in window coordinates at 360 wide.
const QPoint linkPoint{60, 56 + 50};
const QPoint wordPoint{60, 56 + 150};
const QPoint plainPoint{180, 56 + 400};

// An item without an "address" property yields an empty string and drops out. Callers pick lines
// by index, so the order in which itemsOfKind() returns them matters.
QList<QQuickItem *> addressLines(QQuickItem *root)
{
    QList<QQuickItem *> lines;
    for (QQuickItem *line : itemsOfKind(root, "QQuickTextEdit")) {
        if (!line->property("address").toString().isEmpty())
            lines << line;
    }
    return lines;
}

// Scene coordinates are also the window's coordinates, which is what touch and mouse events take.
// The item has to be laid out already, or the centre is that of an empty box.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Any object of the engine's own strip, found by the properties it has.
bool engineStripShown(QObject *root)
{
    // isValid() asks whether the property exists, not whether it is true, so a strip with copying
    // disabled is found as well.
    for (QObject *child : root->children()) {
        if (child->property("isCopyEnabled").isValid())
            return true;
        if (engineStripShown(child))
            return true;
    }
    // An item's visual children need not be its QObject children, so both trees are walked.
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (child->property("isCopyEnabled").isValid() || engineStripShown(child))
                return true;
        }
    }
    return false;
}

// The colour at a point in logical coordinates of a grab at any scale.
QColor colourAt(const QImage &image, QPoint point)
{
    // A grab has device pixels: at a ratio of 2, the logical point (180, 456) is read at (360,
    // 912).
    return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
}
}

// A reader's finger against the real browser, on a touch screen known before the engine
// starts: taps, swipes, pinches and long presses, what pages are told, and the size of
// everything a finger aims at. With QUORVEL_TEST_MOUSE_ONLY set, no touch screen: the page
// is told what it always was.
class TouchTest : public QObject
{
    Q_OBJECT

public:
    // Made here, before the engine starts, as a system's touch screen is there from the start.
    QPointingDevice *const touchScreen = qEnvironmentVariableIsSet("QUORVEL_TEST_MOUSE_ONLY") ? nullptr : QTest::createTouchDevice();

private:
    // Null until init() has run, and null again in the offline row of targetSizes(), which takes
    // the server away on purpose.
    std::unique_ptr<FixtureServer> server;

    static void atPhoneSize(AppRunner &app)
    {
        app.window()->resize(360, 760);
        // The content item follows the window only once the resize has been processed, so points
        // worked out earlier could belong to the old layout.
        QTRY_COMPARE(app.window()->contentItem()->size(), QSizeF(360, 760));
        QTest::qWait(100); // the next frame lays the bars out
    }

    void tap(AppRunner &app, QPoint point)
    {
        // Each touchEvent() sequence is sent when its temporary object dies at the end of the
        // statement. Press and release therefore stand in two statements; in a single chain they
        // would be one event about the same finger.
        QTest::touchEvent(app.window(), touchScreen).press(0, point);
        QTest::touchEvent(app.window(), touchScreen).release(0, point);
    }

    void longPress(AppRunner &app, QPoint point)
    {
        QTest::touchEvent(app.window(), touchScreen).press(0, point);
        // Longer than both the engine's long press and Qt's press and hold.
        QTest::qWait(1200);
        QTest::touchEvent(app.window(), touchScreen).release(0, point);
    }

    void drag(AppRunner &app, QPoint from, QPoint to)
    {
        QTest::touchEvent(app.window(), touchScreen).press(0, from);
        // Ten small moves about a frame apart, as a finger makes them, instead of one jump.
        // Multiplying before dividing keeps the steps even: from y 656 to y 256 each step goes 40
        // up, and the tenth lands on the target, so the release adds no movement.
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            QTest::touchEvent(app.window(), touchScreen).move(0, from + (to - from) * step / 10);
        }
        QTest::touchEvent(app.window(), touchScreen).release(0, to);
    }

    void pinchOut(AppRunner &app, QPoint centre)
    {
        const QPoint offset(20, 40);
        // Both fingers are chained into one sequence so that they arrive in the same event, as two
        // points of one gesture.
        QTest::touchEvent(app.window(), touchScreen).press(0, centre - offset).press(1, centre + offset);
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            // The 3.0 keeps the division fractional; with whole numbers the fingers would move
            // only at every third step. The factor grows from 1.33 to 4.33, so around (180, 456)
            // the fingers end near (93, 283) and (267, 629), still inside the window.
            QTest::touchEvent(app.window(), touchScreen).move(0, centre - offset * (1 + step / 3.0)).move(1, centre + offset * (1 + step / 3.0));
        }
        QTest::touchEvent(app.window(), touchScreen).release(0, centre - offset * 4.3).release(1, centre + offset * 4.3);
    }

    // The touch fixture, shown at phone size, its first frame on screen: input reaches
    // the page only then.
    void showTouchPage(AppRunner &app)
    {
        atPhoneSize(app);
        // The start page has to finish first, so that its load cannot mix with the one asked for
        // next.
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/touch");
        QTRY_VERIFY(app.showsLoaded("/touch"));
        QTRY_COMPARE(colourAt(app.grab(), plainPoint), touchPage);
        // Callers read the first report without waiting for it, so one has to be there when this
        // returns.
        QTRY_VERIFY(!server->reports().isEmpty());
    }

    // Reports have the form name=value and keep their order of arrival, so the last match is the
    // latest value. The name goes into the pattern as it is and must hold no special characters.
    QStringList reportsStarting(const QString &name) const { return server->reports().filter(QRegularExpression("^" + name + "=")); }

    void shoot(AppRunner &app, const QString &name)
    {
        QTest::qWait(300); // ripples and transitions settle
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        // The scale is part of the file name so that runs at different scales do not overwrite
        // each other's pictures.
        const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : "1";
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/touch-scale%1-%2.png").arg(scale, name));
    }

    // The contact page's mail line, "E-mail: info@quorvel.kz", shown by a tap on its tab;
    // none where it did not come.
    QQuickItem *emailLine(AppRunner &app)
    {
        tap(app, app.tabPoint(1));
        const auto lines = [&] { return addressLines(app.window()->contentItem()); };
        if (!QTest::qWaitFor([&] { return app.state()->selectedIndex() == 1 && lines().size() == 4; })) {
            QTest::qFail("the contact page's four lines did not come", __FILE__, __LINE__);
            return nullptr;
        }
        QQuickItem *const line = lines().at(1);
        if (!QTest::qWaitFor([&] {
                return line->width() > 0
                       && colourAt(app.grab(), line->mapToScene(QPointF(line->width() - 4, 2)).toPoint()) == contactSurface;
            })) {
            QTest::qFail("the contact page's mail line was not drawn", __FILE__, __LINE__);
            return nullptr;
        }
        return line;
    }

    // On "E-mail", beside the address, at the line's top edge.
    static QPoint besideTheAddress(QQuickItem *line) { return line->mapToScene(QPointF(12, 4)).toPoint(); }

    // The app's own "Көшіру", by a tap, once its menu is open.
    void copyByTheMenu(AppRunner &app)
    {
        QQuickItem *copy = itemsOfKind(app.window()->contentItem(), "QQuickMenuItem").constFirst();
        QTRY_VERIFY(copy->property("menu").value<QObject *>()->property("opened").toBool());
        tap(app, centreOf(copy));
    }

private slots:
    // Runs before every data row as well, so the first report a test reads was not left by an
    // earlier page.
    void init() { QVERIFY(restartFixtureServer(server)); }

    void pageIsToldItsPointer()
    {
        AppRunner app;
        showTouchPage(app);
        const QString expected = touchScreen
            // A phone's browser: a coarse pointer, no hover, touch events, the points of
            // QTest's touch screen (8), and scrollbars over the page that take no room from it.
            ? QStringLiteral("coarse=true&hoverNone=true&touch=true&points=8&scrollbar=0")
            // As before: the desktop scrollbar, no touch.
            : QStringLiteral("coarse=false&hoverNone=false&touch=false&points=0&scrollbar=15");
        QCOMPARE(server->reports().constFirst(), expected);
    }

    // The real executable, its own main deciding: a touch screen that Qt's TUIO plugin
    // registers as the application object starts (16 points), or none.
    void realExecutableTellsThePage_data()
    {
        QTest::addColumn<QString>("plugins");
        QTest::addColumn<QString>("expected");
        // Port 0 lets the system choose a free UDP port, so the plugin does not depend on a fixed
        // one being unused.
        QTest::newRow("touch screen") << "tuiotouch:udp=0" << "coarse=true&hoverNone=true&touch=true&points=16&scrollbar=0";
        QTest::newRow("mouse only") << "" << "coarse=false&hoverNone=false&touch=false&points=0&scrollbar=15";
    }

    void realExecutableTellsThePage()
    {
        QFETCH(QString, plugins);
        QFETCH(QString, expected);
        // Has to be set before the process starts, since the test cannot tell the running
        // executable to load another page.
        server->setStartPage("touch");
        QTemporaryDir home;
        QProcessEnvironment environment;
        environment.insert("QT_QPA_GENERIC_PLUGINS", plugins);
        // Not this test's switches, which carry its own touch screen.
        environment.insert("QTWEBENGINE_CHROMIUM_FLAGS", QString());
        AppProcess app(home.path(), environment);
        // The app is a separate process, so the page's reports are the only view into it. Starting
        // it whole can take longer than the five seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(!server->reports().isEmpty(), 20000);
        QCOMPARE(server->reports().constFirst(), expected);
        app.end();
        QVERIFY(app.exitedWith(0));
    }

    // The reader's own engine switches stay, and win where both say the same thing.
    void readersSwitchesKept_data()
    {
        QTest::addColumn<QByteArray>("reader");
        QTest::addColumn<int>("points");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray touchSettings = "primaryPointerType=2,availablePointerTypes=2,primaryHoverType=1,availableHoverTypes=1";
        // Without touch points the switches come back byte for byte, down to the double space.
        QTest::newRow("no touch screen: the reader's alone") << QByteArray("--foo  --bar=1") << 0 << QByteArray("--foo  --bar=1");
        QTest::newRow("none of the reader's")
            << QByteArray() << 10
            << "--touch-events=enabled --blink-settings=" + touchSettings + ",maxTouchPoints=10 --enable-features=OverlayScrollbar,FluentOverlayScrollbar";
        // Chromium heeds only the last of a repeated switch, so the features are merged into a
        // single --enable-features. That one goes to the end, with the reader's names first in the
        // list.
        QTest::newRow("the reader's other switches and features")
            << QByteArray("--foo --enable-features=Bar,Baz") << 5
            << "--foo --touch-events=enabled --blink-settings=" + touchSettings + ",maxTouchPoints=5 --enable-features=Bar,Baz,OverlayScrollbar,FluentOverlayScrollbar";
        // Within the one settings list the later entry counts: maxTouchPoints=10 comes from the
        // app, and the reader's 2 after it replaces it.
        QTest::newRow("the reader's settings after, so they win")
            << QByteArray("--blink-settings=maxTouchPoints=2") << 10
            << "--touch-events=enabled --blink-settings=" + touchSettings + ",maxTouchPoints=10,maxTouchPoints=2 --enable-features=OverlayScrollbar,FluentOverlayScrollbar";
        // The reader's own --touch-events stays the only one, while the other touch settings are
        // still added.
        QTest::newRow("the reader's touch events")
            << QByteArray("--touch-events=disabled") << 10
            << "--touch-events=disabled --blink-settings=" + touchSettings + ",maxTouchPoints=10 --enable-features=OverlayScrollbar,FluentOverlayScrollbar";
        // Turning the overlay scrollbar off leaves out the whole --enable-features switch, as
        // neither feature name is then added.
        QTest::newRow("the reader's desktop scrollbars")
            << QByteArray("--disable-features=OverlayScrollbar") << 10
            << "--disable-features=OverlayScrollbar --touch-events=enabled --blink-settings=" + touchSettings + ",maxTouchPoints=10";
        // Either of the two names is enough to leave out both, and the unrelated Foo stays where
        // it was.
        QTest::newRow("the reader's desktop scrollbars, by the newer engines' name")
            << QByteArray("--disable-features=Foo,FluentOverlayScrollbar") << 10
            << "--disable-features=Foo,FluentOverlayScrollbar --touch-events=enabled --blink-settings=" + touchSettings + ",maxTouchPoints=10";
    }

    void readersSwitchesKept()
    {
        QFETCH(QByteArray, reader);
        QFETCH(int, points);
        QFETCH(QByteArray, expected);
        QCOMPARE(touchScreen::engineSwitches(reader, points), expected);
    }

    // Tap each tab: the second shows the contact page; the first, shown again, and tapped
    // while shown, asks for the start address again.
    void tapEachTab()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        AppRunner app;
        showTouchPage(app);
        tap(app, app.tabPoint(1));
        QTRY_COMPARE(app.state()->selectedIndex(), 1);
        server->clear();
        tap(app, app.tabPoint(0));
        QTRY_COMPARE(app.state()->selectedIndex(), 0);
        QTRY_COMPARE(colourAt(app.grab(), plainPoint), touchPage);
        // A tap of its own, not the second of a double tap.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        tap(app, app.tabPoint(0));
        QTRY_VERIFY(server->requests().contains("/amp"));
    }

    void swipeScrolls()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        AppRunner app;
        showTouchPage(app);
        drag(app, plainPoint + QPoint(0, 200), plainPoint - QPoint(0, 200));
        QTRY_VERIFY(!reportsStarting("scrolled").isEmpty());
        QVERIFY2(reportsStarting("scrolled").constLast().mid(9).toInt() >= 200, qPrintable(server->reports().join(' ')));
    }

    void pinchZooms()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        AppRunner app;
        showTouchPage(app);
        pinchOut(app, plainPoint);
        QTRY_VERIFY(!reportsStarting("scale").isEmpty());
        QVERIFY2(reportsStarting("scale").constLast().mid(6).toDouble() > 1.5, qPrintable(server->reports().join(' ')));
    }

    void longPressOnALinkOpensThePageMenu()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        AppRunner app;
        showTouchPage(app);
        longPress(app, linkPoint);
        QTRY_COMPARE(texts(itemsOfKind(app.window()->contentItem(), "QQuickMenuItem")).mid(0, 2),
                     QStringList({"Сілтемені ашу", "Сілтемені көшіру"}));
    }

    // A long press on text selects the word and offers the app's actions, never the
    // engine's strip; the app's copy puts the word on the clipboard.
    void longPressOnTextSelectsIt()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        QGuiApplication::clipboard()->clear();
        AppRunner app;
        showTouchPage(app);
        longPress(app, wordPoint);
        const QStringList expected{"Көшіру", "Барлығын белгілеу", "Артқа", "Алға", "Қайта жүктеу", "Бет сілтемесін көшіру", "PDF ретінде сақтау"};
        QTRY_COMPARE(texts(itemsOfKind(app.window()->contentItem(), "QQuickMenuItem")), expected);
        // Nothing of the engine's strip: no item of it, no English on screen, not its border
        // in the plain band above the word, where it would be.
        QTest::qWait(500);
        shoot(app, "text-selected");
        QVERIFY(!engineStripShown(app.browser()));
        const QStringList shown = visibleTexts(app.window()->contentItem());
        for (const QString english : {"Copy", "Cut", "Paste", "..."})
            QVERIFY2(!shown.contains(english), qPrintable(shown.join(' ')));
        const QImage shot = app.grab();
        const qreal scale = shot.devicePixelRatio();
        QVERIFY(!picture::contains(shot, QRect(0, (56 + 40) * scale, 360 * scale, 60 * scale), engineStripBorder));
        copyByTheMenu(app);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Жаңалықтар"));
    }

    // A long press on a contact line beside its address selects, and copies, what was
    // pressed; nothing opens.
    void longPressOnAContactLineSelectsIt()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        FakeOpener opener;
        QGuiApplication::clipboard()->clear();
        AppRunner app;
        showTouchPage(app);
        QQuickItem *const line = emailLine(app);
        if (!line)
            return;
        longPress(app, besideTheAddress(line));
        QTRY_COMPARE(line->property("selectedText").toString(), QStringLiteral("E"));
        QTRY_COMPARE(texts(itemsOfKind(app.window()->contentItem(), "QQuickMenuItem")),
                     QStringList({"Көшіру", "Барлығын белгілеу"}));
        shoot(app, "contact-selected");
        copyByTheMenu(app);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("E"));
        QVERIFY(opener.opened().isEmpty());
    }

    // A tap on a contact line beside its address opens the address, once.
    void tapBesideAContactAddressOpensItOnce()
    {
        if (!touchScreen)
            QSKIP("no touch screen in this run");
        FakeOpener opener;
        AppRunner app;
        showTouchPage(app);
        QQuickItem *const line = emailLine(app);
        if (!line)
            return;
        tap(app, besideTheAddress(line));
        QTRY_COMPARE(opener.opened(), QStringList{"mailto:info@quorvel.kz"});
        QTest::qWait(500);
        QCOMPARE(opener.opened(), QStringList{"mailto:info@quorvel.kz"});
    }

    // Every target of the app's own, at least 48 by 48 at phone size.
    void targetSizes_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the tabs") << "tabs";
        QTest::newRow("the contact addresses") << "contact";
        QTest::newRow("the find bar's field and buttons") << "find";
        QTest::newRow("the page menu's items") << "page menu";
        QTest::newRow("the contact text menu's items") << "text menu";
        QTest::newRow("the snackbar's action") << "snackbar";
        QTest::newRow("the offline page's button") << "offline";
    }

    void targetSizes()
    {
        QFETCH(QString, target);
        if (target == "offline") { // never read, never kept
            // Done before the app starts, so that the start page can come neither from the network
            // nor from a kept copy. init() brings the server back for the next row.
            server.reset();
            offlineFolder().removeRecursively();
        }
        AppRunner app;
        atPhoneSize(app);
        QList<QQuickItem *> targets;
        QQuickItem *const root = app.window()->contentItem();
        if (target == "tabs") {
            targets = itemsOfKind(root, "QQuickItem");
            // Tabs are recognised by their properties: an icon name that is not empty and a
            // "current" property, whatever its value. The count after this catches a filter that
            // lets in too much or too little.
            targets.removeIf([](QQuickItem *item) { return item->property("iconName").toString().isEmpty() || !item->property("current").isValid(); });
            QCOMPARE(targets.size(), 2);
            // What takes the press, not only the item: a finger at each corner of a 48 by 48
            // square around the tab's middle selects that tab.
            for (QQuickItem *tab : targets) {
                const int index = tab->property("text").toString() == "Басты бет" ? 0 : 1;
                // From -24 to 23 inclusive is 48 pixels, so these are the outermost pixels of the
                // square.
                for (const QPoint corner : {QPoint(-24, -24), QPoint(23, -24), QPoint(-24, 23), QPoint(23, 23)}) {
                    // The other tab is selected first, otherwise a press that hit nothing would
                    // still find the expected index.
                    app.tapTab(1 - index);
                    QTRY_COMPARE(app.state()->selectedIndex(), 1 - index);
                    const QPoint point = centreOf(tab) + corner;
                    if (touchScreen)
                        tap(app, point);
                    else
                        QTest::mouseClick(app.window(), Qt::LeftButton, {}, point);
                    QTRY_VERIFY2(app.state()->selectedIndex() == index,
                                 qPrintable(QStringLiteral("tab %1 untouched at %2,%3").arg(index).arg(point.x()).arg(point.y())));
                }
            }
        } else if (target == "contact") {
            app.tapTab(1);
            QTRY_COMPARE(addressLines(root).size(), 4);
            targets = addressLines(root);
        } else if (target == "find") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
            QTRY_VERIFY(!itemsOfKind(root, "QQuickTextField").isEmpty());
            targets = itemsOfKind(root, "QQuickTextField") + itemsOfKind(root, "QQuickToolButton");
            // A fixed count, so that a button missing from the bar fails here and does not just go
            // unmeasured.
            QCOMPARE(targets.size(), 4);
        } else if (target == "page menu") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load("/touch");
            QTRY_VERIFY(app.showsLoaded("/touch"));
            // Waits for the link itself to be painted, since a click before the first frame would
            // not reach the page.
            QTRY_COMPARE(colourAt(app.grab(), linkPoint), QColor("#c0d8f0"));
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, linkPoint);
            QTRY_VERIFY(app.showsLoaded("/second"));
            QTRY_COMPARE(colourAt(app.grab(), plainPoint), QColor("#ffe0c0"));
            QTest::mouseClick(app.window(), Qt::RightButton, {}, plainPoint);
            // Five entries with nothing selected, against the seven that finger() expects over
            // selected text.
            QTRY_COMPARE(itemsOfKind(root, "QQuickMenuItem").size(), 5);
            targets = itemsOfKind(root, "QQuickMenuItem");
        } else if (target == "text menu") {
            if (!touchScreen)
                QSKIP("the text menu opens by touch only");
            app.tapTab(1);
            QTRY_COMPARE(addressLines(root).size(), 4);
            QQuickItem *line = addressLines(root).constFirst();
            QTRY_VERIFY(line->width() > 0);
            QTRY_COMPARE(colourAt(app.grab(), line->mapToScene(QPointF(line->width() - 4, 2)).toPoint()), contactSurface);
            longPress(app, line->mapToScene(QPointF(12, line->height() / 2)).toPoint());
            QTRY_COMPARE(itemsOfKind(root, "QQuickMenuItem").size(), 2);
            targets = itemsOfKind(root, "QQuickMenuItem");
        } else if (target == "snackbar") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            // The inner address has a query of its own. Encoded, it becomes
            // %2Ffile%3Fsize%3D2000%26name%3Dtouch.zip, so its "&name" stays inside href and is
            // not taken for a parameter of /download.
            const QString page = QStringLiteral("/download?href=") + QString::fromLatin1(QUrl::toPercentEncoding("/file?size=2000&name=touch.zip"));
            app.load(page);
            QTRY_VERIFY(app.showsLoaded(page));
            QTRY_COMPARE(colourAt(app.grab(), app.bodyCentre()), QColor("#e0d0f0"));
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, app.bodyCentre());
            QTRY_VERIFY(buttonWithText(root, "Ашу"));
            targets = {buttonWithText(root, "Ашу")};
        } else if (target == "offline") {
            QTRY_VERIFY(buttonWithText(root, "Қайталау"));
            targets = {buttonWithText(root, "Қайталау")};
        }
        QTest::qWait(300); // menus and bars at their full size
        QStringList sizes;
        for (QQuickItem *item : targets) {
            // The name serves only the messages. An item without one of these properties adds an
            // empty string, so contact lines, buttons and text fields can share the expression.
            const QString name = item->property(item->property("content").isValid() ? "content" : "text").toString()
                + item->property("placeholderText").toString();
            sizes << QStringLiteral("%1 %2×%3").arg(name).arg(item->width()).arg(item->height());
            // Width and height are logical units, so the limit of 48 means the same at every scale
            // factor.
            QVERIFY2(item->width() >= 48 && item->height() >= 48, qPrintable(sizes.constLast()));
            // Inside the window, where a finger can reach it.
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(QRectF(0, 0, 360, 760).contains(box), qPrintable(sizes.constLast()));
        }
        qInfo("%s", qPrintable(sizes.join(", ")));
        // replace() changes the string it is called on, so it works on a copy: "page menu" gives
        // the picture name "target-page-menu".
        shoot(app, "target-" + QString(target).replace(' ', '-'));
    }
};

QUORVEL_APP_TEST_MAIN(TouchTest)
#include "tst_touch.moc"
