#include "appprocess.h"
#include "apprunner.h"
#include "colours.h"
#include "displaywindows.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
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
        for (const QString &expected : QStringList{"stored=none none", "stored=local session=cookie"}) {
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

    // An app ends whatever its browsers are doing. A kept copy's browser, left alive past
    // its windows, had its profile deleted under it and crashed at the next navigation. The
    // real executable, ended by SIGTERM at a few moments after the page or the copy
    // appears, ends with 0 each time: a crash is its own, not this test's.
    void appEndsWhileBrowsing_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("as the page is kept") << "kept";
        QTest::newRow("as a kept copy is shown") << "copy";
    }

    void appEndsWhileBrowsing()
    {
        QFETCH(QString, when);
        QTemporaryDir home;
        const QDir copies(home.filePath("cache/quorvel/offline"));
        QProcessEnvironment environment;
        environment.insert("QTWEBENGINE_CHROMIUM_FLAGS", QString());
        const auto copyKept = [&] { return copies.entryList({"*.html"}, QDir::Files).size() == 1; };
        if (when == "copy") {
            AppProcess reader(home.path(), environment);
            QTRY_VERIFY_WITH_TIMEOUT(copyKept(), 20000);
            reader.end();
            server.reset();
        }
        // The crash needed a navigation of the copy's still under way.
        for (int round = 0; round < 6; ++round) {
            AppProcess app(home.path(), environment);
            if (when == "kept") {
                QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == round + 1, 20000);
                QTRY_VERIFY_WITH_TIMEOUT(copyKept(), 20000);
                QTest::qWait(round * 100);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 1, 20000);
                QTest::qWait(round * 50);
            }
            app.end();
            QVERIFY2(app.exitedWith(0), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
};

QUORVEL_APP_TEST_MAIN(LifetimeTest)
#include "tst_lifetime.moc"
