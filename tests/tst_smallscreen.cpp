#include "apprunner.h"
#include "colours.h"
#include "fieldreport.h"
#include "fixtureserver.h"
#include "pagetexts.h"
#include "picture.h"
#include "readersettings.h"
#include "windowplacement.h"

#include <QQuickItem>
#include <QScreen>
#include <QTest>

using windowplacement::Screen;
Q_DECLARE_METATYPE(QList<windowplacement::Screen>)

namespace {
// A phone's screen: 360×720, no panel.
const Screen phone{QRect(0, 0, 360, 720), QRect(0, 0, 360, 720)};
// A desktop with a panel along the top.
const Screen desktop{QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)};
// A second, smaller screen to the right of the desktop, its panel at the bottom.
const Screen right{QRect(1920, 0, 1280, 800), QRect(1920, 0, 1280, 760)};

QRect onScreen(QQuickItem *item)
{
    // Rounding comes last, after position and size are joined, so a fractional layout still gives
    // whole screen pixels.
    return QRectF(item->mapToGlobal(QPointF(0, 0)), item->size()).toRect();
}
}

// The window fits the screen it opens on, whatever size the app declares or kept: on a
// phone's small screen both bars are on the screen. Run on a 360×720 display of its own,
// without a window manager.
class SmallScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        // A geometry left by an earlier row would turn a first start into a restored one.
        readerSettings().clear();
        readerSettings().sync();
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<QRect>("placed");

        // The app declares 420×860.
        QTest::newRow("first start, phone") << QRect() << QList<Screen>{phone} << QRect(0, 0, 360, 720);
        // Centred in the available area, not in the whole screen: x is (1920 - 420) / 2 = 750 and
        // y is 32 + (1048 - 860) / 2 = 126.
        QTest::newRow("first start, desktop") << QRect() << QList<Screen>{desktop} << QRect(750, 126, 420, 860);
        QTest::newRow("first start, short desktop")
            << QRect() << QList<Screen>{Screen{QRect(0, 0, 1366, 768), QRect(0, 32, 1366, 736)}}
            << QRect(473, 32, 420, 736);
        // The first screen in the list counts as the primary, wherever it lies: x is 1920 + (1280
        // - 420) / 2 = 2350, and the height is cut from 860 to 760.
        QTest::newRow("first start, primary on the right")
            << QRect() << QList<Screen>{right, desktop} << QRect(2350, 0, 420, 760);
        QTest::newRow("kept, fits") << QRect(100, 120, 500, 700) << QList<Screen>{desktop} << QRect(100, 120, 500, 700);
        QTest::newRow("kept, too big for the phone")
            << QRect(0, 0, 420, 860) << QList<Screen>{phone} << QRect(0, 0, 360, 720);
        QTest::newRow("kept, too big and partly off")
            << QRect(-30, -70, 420, 860) << QList<Screen>{phone} << QRect(0, 0, 360, 720);
        // The kept position picks the screen, not the list order. The height is cut from 900 to
        // 760, and y then has to go from 50 to 0 for the bottom edge to fit.
        QTest::newRow("kept on the second screen, too tall")
            << QRect(2000, 50, 600, 900) << QList<Screen>{desktop, right} << QRect(2000, 0, 600, 760);
        // The size fits, so only x changes: 1920 - 400 = 1520.
        QTest::newRow("kept, over the right edge")
            << QRect(1700, 100, 400, 600) << QList<Screen>{desktop} << QRect(1520, 100, 400, 600);
        // No screen lies under the kept rectangle, so its size is dropped along with its position,
        // and the result equals a first start.
        QTest::newRow("kept on an unplugged screen")
            << QRect(5000, 4000, 600, 800) << QList<Screen>{desktop} << QRect(750, 126, 420, 860);
    }

    void placement()
    {
        QFETCH(QRect, kept);
        QFETCH(QList<Screen>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(windowplacement::place(kept, QSize(420, 860), screens), placed);
    }

    void firstStartShowsTheWholeApp()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry(), QRect(0, 0, 360, 720));
        AppRunner app;
        const QRect available = screen->availableGeometry();
        QTRY_VERIFY(available.contains(app.window()->geometry()));
        QCOMPARE(app.window()->size(), QSize(360, 720));

        QQuickItem *titleBar = itemOfType(app.window()->contentItem(), "TitleBar");
        QQuickItem *bottomBar = itemOfType(app.window()->contentItem(), "BottomNavigationBar");
        QVERIFY(titleBar && bottomBar);
        QVERIFY(available.contains(onScreen(titleBar)));
        QVERIFY(available.contains(onScreen(bottomBar)));

        // What the display shows: the title bar's surface and text at the top of the screen,
        // the bottom bar's at its bottom, the start page between them.
        const auto drawn = [&](const QRect &area) {
            // Grabbed anew on each call, so that QTRY_VERIFY sees later frames and not one early
            // picture.
            const QImage shot = screen->grabWindow(0).toImage();
            return picture::near(shot.pixelColor(area.left() + 2, area.top() + 2), colours::surface)
                && !picture::inkBounds(shot, area, colours::surface).isEmpty();
        };
        QTRY_VERIFY(drawn(onScreen(titleBar)));
        QTRY_VERIFY(drawn(onScreen(bottomBar)));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 and - 1. With a
        // title bar on rows 0 to 55 and a bottom bar from row 640, the page starts at 56 and is
        // 640 - 55 - 1 = 584 high.
        const QRect page(0, onScreen(titleBar).bottom() + 1, 360, onScreen(bottomBar).top() - onScreen(titleBar).bottom() - 1);
        QTRY_COMPARE(screen->grabWindow(0).toImage().pixelColor(page.center()), colours::startPage);
    }

    // A compositor's keyboard (a phone shell's) makes the window shorter: the page's focused
    // field, near its bottom, is brought into the view that is left.
    void focusedFieldInViewWhenTheWindowShrinks()
    {
        AppRunner app;
        app.load("/typing");
        QTRY_VERIFY(app.showsLoaded("/typing"));
        QTRY_VERIFY(lastFieldReport(*server).view > 0);
        const FieldReport before = lastFieldReport(*server);
        QCOMPARE(before.view, int(app.browser()->height()));
        const qreal pageTop = app.browser()->mapToScene(QPointF(0, 0)).y();
        app.clickPage(QPoint(180, int(pageTop) + (before.top + before.bottom) / 2), QColor("#f08040"));
        QTRY_VERIFY(lastFieldReport(*server).focused);
        app.window()->resize(360, 400);
        QTRY_COMPARE(app.window()->height(), 400);
        QTRY_VERIFY2_WITH_TIMEOUT(lastFieldReport(*server).view < before.view && lastFieldReport(*server).top >= 0
                                      && lastFieldReport(*server).bottom <= lastFieldReport(*server).view,
                                  qPrintable(server->reports().join(' ')), 10000);
    }

    void keptSizeTooBigIsClamped_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::newRow("a desktop's size") << QRect(0, 0, 420, 860);
        QTest::newRow("partly off the screen") << QRect(-30, -70, 420, 860);
        QTest::newRow("wider only") << QRect(0, 100, 600, 500);
    }

    void keptSizeTooBigIsClamped()
    {
        QFETCH(QRect, kept);
        readerSettings().setValue("window/geometry", kept);
        AppRunner app;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_VERIFY(available.contains(app.window()->geometry()));
        // boundedTo() takes the smaller value of each dimension separately: 600×500 on an
        // available 360×720 becomes 360×500, so a height that fits is kept.
        QCOMPARE(app.window()->size(), kept.size().boundedTo(available.size()));
        QQuickItem *bottomBar = itemOfType(app.window()->contentItem(), "BottomNavigationBar");
        QVERIFY(available.contains(onScreen(bottomBar)));
    }
};

QUORVEL_APP_TEST_MAIN(SmallScreenTest)
#include "tst_smallscreen.moc"
