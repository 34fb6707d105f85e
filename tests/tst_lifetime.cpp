#include "apprunner.h"
#include "colours.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

// What outlives a page: browser storage across runs, and the app across a dead renderer.
class LifetimeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void storageLastsAcrossRuns()
    {
        for (const QString &expected : {"stored=none none", "stored=local session=cookie"}) {
            server->clear();
            AppRunner app;
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load("/storage");
            QTRY_COMPARE(server->reports(), QStringList{expected});
        }
        // Kept where the user's data for this app lives.
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(data.exists("QtWebEngine/browser"));
    }

    void killedRendererComesBack_data()
    {
        QTest::addColumn<QString>("recovery");
        QTest::addColumn<int>("rounds");
        QTest::newRow("tap on the current first tab, again and again") << "reload" << 4;
        QTest::newRow("back action") << "back" << 1;
        QTest::newRow("first tab shown again") << "switch" << 1;
    }

    void killedRendererComesBack()
    {
        QFETCH(QString, recovery);
        QFETCH(int, rounds);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        if (recovery == "back") {
            app.clickPage(app.bodyCentre(), colours::startPage);
            QTRY_VERIFY(app.showsLoaded("/second"));
            QTRY_VERIFY(app.browser()->property("canGoBack").toBool());
        }
        for (int round = 0; round < rounds; ++round) {
            app.killRenderer();
            QVERIFY(app.window()->isVisible());
            if (recovery == "reload") {
                app.tapTab(0);
            } else if (recovery == "back") {
                app.pressBack();
            } else {
                app.tapTab(1);
                app.tapTab(0);
            }
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
            QVERIFY(app.window()->isVisible());
        }
    }
};

QUORVEL_APP_TEST_MAIN(LifetimeTest)
#include "tst_lifetime.moc"
