#include "apprunner.h"
#include "colours.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "pagetexts.h"
#include "picture.h"

#include <QDir>
#include <QTest>

namespace {
const QColor menuPage{"#e8f0d8"};
const QColor reachPage{"#d8f0d8"};

QRect sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}
}

// The picture the app shows, checked on the pixels. The screenshots are kept in the
// build tree (tests/screenshots) for a person to look at.
class LookTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;
    const QColor surfaceText{"#1d1b20"};
    const QColor primary{"#6750a4"};
    // Black at 54 % over the surface.
    const QColor inactive{"#757275"};
    const QString variant = qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_MATERIAL_THEME") ? "dark-setting-" : "";

    QImage shoot(AppRunner &app, const QString &name)
    {
        QTest::qWait(200); // ripples and the first frame settle
        const QImage image = app.grab();
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1%2.png").arg(variant, name));
        return image;
    }
    static QRect titleBar(const AppRunner &app) { return QRect(0, 0, app.window()->width(), 56); }
    static QRect tabItem(const AppRunner &app, int index)
    {
        const int width = app.window()->width() / 2;
        return QRect(index * width, app.window()->height() - 56, width, 56);
    }

    void checkFurniture(const QImage &shot, const AppRunner &app, int current)
    {
        // Title bar: surface, the site name 16 from the left and centred vertically.
        QVERIFY(picture::near(shot.pixelColor(app.window()->width() - 8, 8), colours::surface, 2));
        const QRect title = picture::inkBounds(shot, titleBar(app).adjusted(0, 0, 0, -4), colours::surface);
        QVERIFY2(qAbs(title.left() - 16) <= 2, qPrintable(QString::number(title.left())));
        QVERIFY2(qAbs(title.center().y() - 28) <= 3, qPrintable(QString::number(title.center().y())));
        QVERIFY(picture::contains(shot, title, surfaceText));

        // Bottom bar: surface; the current item in primary, the other in black at 54 %.
        const QRect currentItem = tabItem(app, current).adjusted(8, 8, -8, -4);
        const QRect otherItem = tabItem(app, 1 - current).adjusted(8, 8, -8, -4);
        QVERIFY(picture::near(shot.pixelColor(tabItem(app, 0).bottomLeft() + QPoint(4, -2)), colours::surface, 4));
        QVERIFY(picture::contains(shot, currentItem, primary));
        QVERIFY(!picture::contains(shot, currentItem, inactive));
        QVERIFY(picture::contains(shot, otherItem, inactive));
        QVERIFY(!picture::contains(shot, otherItem, primary));
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void browserTab()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        checkFurniture(shoot(app, "browser-tab"), app, 0);
    }

    // A window shorter than 400 px (a phone sideways, its keyboard up) has no title bar: the
    // page keeps its room, and the tabs stay in the window.
    void titleBarGivesWayOnAShortWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("titled");
        QTest::newRow("a phone sideways, its keyboard up") << QSize(720, 288) << false;
        QTest::newRow("1 px short of 400") << QSize(360, 399) << false;
        QTest::newRow("400 px") << QSize(360, 400) << true;
        QTest::newRow("a phone upright, its keyboard up") << QSize(360, 480) << true;
        QTest::newRow("the smallest window") << QSize(320, 160) << false;
    }

    void titleBarGivesWayOnAShortWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, titled);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.window()->resize(size);
        QTRY_COMPARE(app.window()->contentItem()->size(), QSizeF(size));
        QQuickItem *bottomBar = itemOfType(app.window()->contentItem(), "BottomNavigationBar");
        QVERIFY(bottomBar);
        QTRY_COMPARE(bottomBar->mapRectToScene(QRectF(0, 0, bottomBar->width(), bottomBar->height())),
                     QRectF(0, size.height() - 56, size.width(), 56));
        const QRectF page = app.browser()->mapRectToScene(QRectF(0, 0, app.browser()->width(), app.browser()->height()));
        QCOMPARE(page, QRectF(0, titled ? 56 : 0, size.width(), size.height() - 56 - (titled ? 56 : 0)));
        // What shows at the top: the title bar's surface, or the page itself.
        QTRY_COMPARE(app.grab().pixelColor(size.width() - 8, 8), titled ? colours::surface : colours::startPage);
        shoot(app, QStringLiteral("short-window-%1x%2").arg(size.width()).arg(size.height()));
    }

    void contactTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(420, 860);
        QTest::newRow("smallest") << QSize(320, 480);
        QTest::newRow("full HD") << QSize(1920, 1080);
    }

    void contactTab()
    {
        QFETCH(QSize, size);
        AppRunner app;
        app.window()->resize(size);
        QTRY_COMPARE(app.window()->contentItem()->size(), QSizeF(size));
        QTest::qWait(100); // the next frame lays the bars out
        app.tapTab(1);
        const QImage shot = shoot(app, QStringLiteral("contact-tab-%1x%2").arg(size.width()).arg(size.height()));
        checkFurniture(shot, app, 1);

        // The lines start 16 from the body's left and top edges and stay 16 clear of its right.
        const QRect body(0, 56, app.window()->width(), app.window()->height() - 112);
        const QRect text = picture::inkBounds(shot, body.adjusted(0, 0, 0, -8), colours::surface);
        QVERIFY2(text.left() >= 16 && text.left() <= 18, qPrintable(QString::number(text.left())));
        QVERIFY2(text.right() < body.right() - 16, qPrintable(QString::number(text.right())));
        // The heading's glyphs start a few pixels below its line box.
        QVERIFY2(text.top() >= 56 + 16 && text.top() <= 56 + 16 + 6, qPrintable(QString::number(text.top())));
        QVERIFY(picture::contains(shot, text, surfaceText));
    }

    // The tabs tint as the style's tab buttons do: under the pointer and under focus that
    // a key brought, not after a tap once the pointer has left.
    void tabTint()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // The style's light ripple, black at 1/16, over the surface; a corner free of ink.
        const QColor tinted{238, 232, 239};
        auto cornerOf = [&](int index) { return app.tabPoint(index) + QPoint(-app.window()->width() / 4 + 4, 24); };
        auto shows = [&](int index, const QColor &colour) {
            return picture::near(app.grab().pixelColor(cornerOf(index)), colour, 3);
        };
        QVERIFY(shows(1, colours::surface));

        QTest::mouseMove(app.window(), app.tabPoint(1));
        QTRY_VERIFY(shows(1, tinted));
        QVERIFY(shows(0, colours::surface));

        app.tapTab(1);
        QTest::mouseMove(app.window(), app.titlePoint());
        QTRY_VERIFY(shows(1, colours::surface));

        // The tapped tab holds the focus; a key moves it, and now it shows.
        QTest::keyClick(app.window(), Qt::Key_Left);
        QTRY_VERIFY(shows(0, tinted));
        QVERIFY(shows(1, colours::surface));
    }

    // The app's raised surfaces and filled button, drawn under either renderer: the
    // style's elevation effect is a shader, which the software renderer leaves out, and
    // the surface with it.
    void surfaces_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("raised");
        QTest::newRow("page menu") << "menu" << QColor("#f3edf7") << true;
        QTest::newRow("external link question") << "dialog" << QColor("#ece6f0") << true;
        QTest::newRow("offline page's retry button") << "button" << primary << false;
    }

    void surfaces()
    {
        QFETCH(QString, surface);
        QFETCH(QColor, colour);
        QFETCH(bool, raised);
        FakeOpener opener; // the question is never answered, but nothing leaves the test if it is
        if (surface == "button") { // a page never read, without a network
            server.reset();
            offlineFolder().removeRecursively();
        }
        AppRunner app;
        QRect area;  // the surface, in the window
        QPoint inside; // a point of it that no text covers
        if (surface == "menu") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load("/menu");
            QTRY_VERIFY(app.showsLoaded("/menu"));
            app.clickPage(QPoint(300, 656), menuPage);
            // On the link: the menu hangs down over the page.
            QTest::mouseClick(app.window(), Qt::RightButton, {}, QPoint(60, 116));
            QTRY_VERIFY(!menuItems(app.window()->contentItem()).isEmpty());
            // The last item: the pointer, at the menu's corner, lights the first.
            QQuickItem *const item = menuItems(app.window()->contentItem()).constLast();
            QObject *const menu = item->property("menu").value<QObject *>();
            QTRY_VERIFY(menu->property("opened").toBool());
            area = sceneRect(menu->property("background").value<QQuickItem *>());
            inside = sceneRect(item).topLeft() + QPoint(4, 4);
            QVERIFY(area.contains(inside));
        } else if (surface == "dialog") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            const QString page = "/reach?how=link&to=foo%3Abar"; // a scheme of no known program: asked
            app.load(page);
            QTRY_VERIFY(app.showsLoaded(page));
            app.clickPage(QPoint(app.window()->width() / 2, 300), reachPage);
            QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains("Бұл сілтеме басқа бағдарламада ашылады"));
            QQuickItem *const cancel = buttonWithText(app.window()->contentItem(), "Бас тарту");
            QVERIFY(cancel);
            QObject *dialog = cancel;
            while (dialog && !dialog->inherits("QQuickDialog"))
                dialog = dialog->parent();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->property("opened").toBool());
            area = sceneRect(dialog->property("background").value<QQuickItem *>());
            inside = area.topLeft() + QPoint(area.width() / 2, 8);
        } else {
            QTRY_COMPARE(app.state()->webViewController()->offline()->mode(), OfflineReading::Mode::NoCopy);
            QQuickItem *const button = buttonWithText(app.window()->contentItem(), "Қайталау");
            QVERIFY(button);
            area = sceneRect(button->property("background").value<QQuickItem *>());
            // Left of the label, on the fill's middle line.
            inside = QPoint(area.left() + 4, area.center().y());
            QTRY_VERIFY(!area.isEmpty());
        }
        QTRY_VERIFY2(picture::near(app.grab().pixelColor(inside), colour, 2),
                     qPrintable(app.grab().pixelColor(inside).name()));
        const QImage shot = shoot(app, "surface-" + surface);
        QVERIFY2(picture::near(shot.pixelColor(inside), colour, 2), qPrintable(shot.pixelColor(inside).name()));
        if (surface == "button") // white text on the fill
            QVERIFY(picture::contains(shot, area, Qt::white));
        if (raised) {
            // A shadow under the surface: darker just below its edge than further out.
            const QPoint below(area.center().x(), area.bottom() + 2);
            const QPoint clear(area.center().x(), area.bottom() + 24);
            QVERIFY2(shot.pixelColor(below).lightness() < shot.pixelColor(clear).lightness() - 4,
                     qPrintable(shot.pixelColor(below).name() + " " + shot.pixelColor(clear).name()));
        }
    }

    void fullScreenPage()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/fullscreen");
        QTRY_VERIFY(app.showsLoaded("/fullscreen"));
        app.clickPage(QPoint(60, 150), colours::fullScreenPage);
        QTRY_VERIFY(app.state()->webViewController()->isFullScreen());
        QTRY_COMPARE(app.grab().pixelColor(app.tabPoint(0)), colours::fullScreenPage);
        const QImage shot = shoot(app, "full-screen");
        for (const QPoint point : {app.titlePoint(), app.tabPoint(0), app.tabPoint(1), QPoint(2, 2)})
            QCOMPARE(shot.pixelColor(point), colours::fullScreenPage);
    }
};

QUORVEL_APP_TEST_MAIN(LookTest)
#include "tst_look.moc"
