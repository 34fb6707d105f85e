/*
 * Starts the app as a separate process for most tests and follows it from outside: by its exit
 * code, its windows on the display, and the requests and reports that reach the fixture server.
 * Each process gets a temporary home folder, and sharing one or not decides whether two launches
 * meet. The hand-over test holds the data folder in the test's own process instead, and the
 * header's order and weights are checked by calling the function directly. The long 20 s limits
 * cover the start of a whole browser.
 */
#include "acceptlanguage.h"
#include "appprocess.h"
#include "apprunner.h"
#include "appwindows.h"
#include "displaywindows.h"
#include "fixtureserver.h"
#include "singleinstance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <csignal>

namespace {
QProcessEnvironment withLanguage(const QString &lang)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LANG"), lang);
    // LC_ALL and LC_MESSAGES rank above LANG, and LANGUAGE above them for the choice of languages,
    // so all three are blanked to let LANG decide.
    environment.insert(QStringLiteral("LC_ALL"), QString());
    environment.insert(QStringLiteral("LC_MESSAGES"), QString());
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    // The languages come from LANG; the character set stays UTF-8 where the locale is not installed.
    environment.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return environment;
}
}

// The app as a desktop program: how it ends, one app per data folder, the reader's languages.
class DesktopTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void signalEndsCleanlyAndKeepsStorage_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsCleanlyAndKeepsStorage()
    {
        QFETCH(int, signalNumber);
        // Outlives both processes below, so the second finds what the first stored.
        QTemporaryDir home;
        server->setStartPage("storage");
        {
            AppProcess app(home.path());
            QTRY_COMPARE_WITH_TIMEOUT(server->reports(), QStringList{"stored=none none"}, 20000);
            // The page stored its values as it reported; the signal follows at once.
            app.sendSignal(signalNumber);
            QTRY_VERIFY_WITH_TIMEOUT(!app.isRunning(), 20000);
            // A process that a signal kills outright does not exit with code 0, so this shows that
            // the app caught the signal and ended by itself.
            QVERIFY(app.exitedWith(0));
        }
        // Without this the first run's report would still be in the list, and the comparison below
        // could not match.
        server->clear();
        AppProcess again(home.path());
        QTRY_COMPARE_WITH_TIMEOUT(server->reports(), QStringList{"stored=local session=cookie"}, 20000);
        again.end();
        QVERIFY(again.exitedWith(0));
    }

    void secondLaunchHandsOverToTheRunningApp()
    {
        QTemporaryDir home;
        AppProcess first(home.path());
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 1, 20000);
        // The first app has to be fully up before the second launch, or the two would race for the
        // data folder.
        QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 1, 5000);

        // The running app answers at once; the time is reported, not asserted (a loaded
        // machine starts any process slowly), and a launch that made a browser would not
        // end within the bound.
        QElapsedTimer clock;
        clock.start();
        AppProcess second(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(!second.isRunning(), 5000);
        qInfo("the second launch ended after %lld ms", clock.elapsed());
        QVERIFY(second.exitedWith(0));

        // Leaves time for a stray window or a second page request to show itself before the counts
        // are compared.
        QTest::qWait(500);
        QVERIFY(first.isRunning());
        QCOMPARE(siteWindowsOnDisplay(), 1);
        QCOMPARE(server->count("/amp"), 1);
        first.end();
    }

    void launchesOverOtherDataFoldersBothRun()
    {
        QTemporaryDir one;
        QTemporaryDir other;
        AppProcess first(one.path());
        AppProcess second(other.path());
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(siteWindowsOnDisplay(), 2, 5000);
        first.end();
        second.end();
    }

    void lockOfAKilledAppDoesNotBlock()
    {
        QTemporaryDir home;
        {
            AppProcess killed(home.path());
            QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 1, 20000);
            // SIGKILL cannot be caught, so the app gets no chance to give up its lock.
            killed.sendSignal(SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!killed.isRunning(), 5000);
        }
        AppProcess next(home.path());
        // Two in all, as the server was not cleared: one request from the killed app and one from
        // this one.
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 2, 20000);
        QVERIFY(next.isRunning());
        next.end();
        QVERIFY(next.exitedWith(0));
    }

    void unwritableDataFolderStillStarts()
    {
        QTemporaryDir home;
        // A file where the data folder would be: no lock can be taken there.
        QFile blocker(QDir(home.path()).filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppProcess app(home.path());
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 1, 20000);
        app.end();
        QVERIFY(app.exitedWith(0));
    }

    // The running app's side of a hand-over: its window comes back from minimised and
    // takes the focus, told by a real second launch.
    void handOverBringsTheWindowForward()
    {
        QTemporaryDir home;
        // The same folder that the process started below uses for this home, so that process finds
        // it already held.
        SingleInstance running(QDir(home.path()).filePath("data/quorvel"));
        QVERIFY(running.holdsDataFolder());
        // A starting value that differs from an empty token, so a signal that never came can be
        // told from one that brought nothing.
        QByteArray receivedToken = "none";
        connect(&running, &SingleInstance::activationRequested, this, [&](const QByteArray &token) {
            receivedToken = token;
            bringAppWindowForward(token);
        });
        QWindow window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();

        QProcessEnvironment launcher;
        // The token goes from the second launch's environment to the instance running here, which
        // has to receive it unchanged.
        launcher.insert("DESKTOP_STARTUP_ID", "launcher_TIME42");
        AppProcess second(home.path(), launcher);
        QTRY_VERIFY_WITH_TIMEOUT(!second.isRunning(), 5000);
        QVERIFY(second.exitedWith(0));
        QCOMPARE(receivedToken, QByteArray("launcher_TIME42"));
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
        // The minimised state is cleared by the app's own call, but the focus is granted by the
        // window system in its own time, hence the wait.
        QTRY_VERIFY(window.isActive());
    }

    void acceptLanguageFollowsTheDesktop_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("Kazakh") << "kk_KZ.UTF-8" << QByteArray("kk-KZ,kk;q=0.9");
        QTest::newRow("Russian") << "ru_RU.UTF-8" << QByteArray("ru-RU,ru;q=0.9");
        // This locale names no language, so the site's two languages are asked for, Kazakh before
        // Russian.
        QTest::newRow("no language") << "C.UTF-8" << QByteArray("kk-KZ,kk;q=0.9,ru;q=0.8");
    }

    void acceptLanguageFollowsTheDesktop()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, header);
        QTemporaryDir home;
        server->setStartPage("languages");
        AppProcess app(home.path(), withLanguage(lang));
        QTRY_COMPARE_WITH_TIMEOUT(server->reports().size(), 1, 20000);
        QCOMPARE(server->acceptLanguage("/amp"), header);
        // The page's own later request has to carry the same header as the first navigation.
        QCOMPARE(server->acceptLanguage("/report"), header);
        const QString firstLanguage = QString::fromLatin1(header).section(',', 0, 0);
        // Takes what follows the first = in the report, up to the first comma, and compares it
        // with the header's first language: "ru-RU,ru;q=0.9" gives ru-RU.
        QCOMPARE(server->lastReport().section('=', 1).section(',', 0, 0), firstLanguage);
        app.end();
    }

    void acceptLanguageOrderAndWeights_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("header");
        QTest::newRow("C locale") << QStringList{"C"} << "kk-KZ,kk;q=0.9,ru;q=0.8";
        QTest::newRow("regional, then another") << QStringList{"ru-RU", "en-US"} << "ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7";
        QTest::newRow("base already listed") << QStringList{"kk-KZ", "kk", "ru"} << "kk-KZ,kk;q=0.9,ru;q=0.8";
        // The base language comes once, after the last of its regions and ahead of the next
        // language.
        QTest::newRow("two regions of one language")
            << QStringList{"en-GB", "en-US", "de"} << "en-GB,en-US;q=0.9,en;q=0.8,de;q=0.7";
        QTest::newRow("script Qt adds") << QStringList{"kk-KZ", "kk-Cyrl-KZ", "kk"} << "kk-KZ,kk;q=0.9";
        QTest::newRow("script Qt adds, no region") << QStringList{"ru-RU", "ru-Cyrl", "ru"} << "ru-RU,ru;q=0.9";
        // Here the script stays, because no sr-RS without it stands in the list; in the rows
        // above, kk-KZ and ru-RU do stand there and the script form is dropped.
        QTest::newRow("script the reader chose") << QStringList{"sr-Latn-RS", "sr"} << "sr-Latn-RS,sr;q=0.9";
        QTest::newRow("underscores") << QStringList{"kk_KZ"} << "kk-KZ,kk;q=0.9";
        // The weight falls by 0.1 for each entry and reaches 0.1 at the tenth, j; k and l stay
        // there, since a weight of 0 would mean that the language is not acceptable.
        QTest::newRow("weights stop at 0.1")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}
            << "a,b;q=0.9,c;q=0.8,d;q=0.7,e;q=0.6,f;q=0.5,g;q=0.4,h;q=0.3,i;q=0.2,j;q=0.1,k;q=0.1,l;q=0.1";
    }

    void acceptLanguageOrderAndWeights()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, header);
        QCOMPARE(acceptLanguageFor(uiLanguages), header);
    }
};

QUORVEL_APP_TEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
