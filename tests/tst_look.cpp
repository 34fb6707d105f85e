#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "picture.h"

#include <QDir>
#include <QTest>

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
