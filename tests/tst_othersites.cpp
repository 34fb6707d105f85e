#include "apprunner.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "browsercontroller.h"
#include "offlinereading.h"
#include "pagetexts.h"

#include <QTest>

#include <netdb.h>
#include <netinet/in.h>

namespace {
const QColor reachPage("#d8f0d8");
const QColor secondPage("#ffe0c0");
// How long an address given over is given to show itself after the page saw the click.
constexpr int settleMs = 1500;
// A click lets the page hand an address over for 5 s, like the engine's own user gesture.
constexpr int clickLifespanMs = 5000;

// The names tests/fixtures/hosts gives the loopback: the site (the start address's host),
// a host under it, and other sites, one of them ending like the site's name.
QString onHost(const QString &host, const QString &path)
{
    return QStringLiteral("http://%1:%2%3").arg(host).arg(QUORVEL_TEST_PORT).arg(path);
}
const QString otherSite = QStringLiteral("elsewhere.test");
const QString lookAlike = QStringLiteral("notquorvel.test");
const QString subdomain = QStringLiteral("news.quorvel.test");
// Names of the loopback that Qt cannot read: xn-- that is no punycode. One is under the
// site's name, and is not the site's all the same: what Qt cannot read is never the site's.
const QString unreadable = QStringLiteral("xn--www-.elsewhere.test");
const QString unreadableBare = QStringLiteral("xn--.elsewhere.test");
const QString unreadableUnder = QStringLiteral("xn--a-.quorvel.test");
}

// Pages of other sites than the publication's open in the reader's own browser, never in
// the app; the publication's host and the hosts under it stay. Runs in a network of its
// own whose hosts file names several sites on the loopback; a fake xdg-open records what
// would open outside.
class OtherSitesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static QString reachPath(const QString &to, const QString &how, int after = -1)
    {
        return QStringLiteral("/reach?how=%1&to=%2").arg(how, QString::fromUtf8(QUrl::toPercentEncoding(to)))
               + (after < 0 ? QString() : QStringLiteral("&after=%1").arg(after));
    }

    // The page is still the one that tried, drawn, with nothing over it, and nothing of the
    // other site was asked for.
    void keepsPage(AppRunner &app, const QString &page)
    {
        QCOMPARE(app.browser()->property("url").toUrl(), AppRunner::fixtureAddress(page));
        QCOMPARE(app.state()->webViewController()->offline()->mode(), OfflineReading::Mode::Online);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), reachPage);
        QCOMPARE(server->requestsTo(otherSite), QStringList());
    }

    QPoint inPage(const AppRunner &app) const { return QPoint(app.window()->width() / 2, 300); }

private slots:
    void initTestCase()
    {
        // Asked of the system as the engine asks, by the name as it is: Qt refuses to look
        // up a name it cannot read.
        for (const QString &host : {otherSite, lookAlike, subdomain, unreadable, unreadableBare, unreadableUnder}) {
            addrinfo *found = nullptr;
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            const bool loopback = ::getaddrinfo(host.toLatin1().constData(), nullptr, &hints, &found) == 0 && found
                                  && reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
            if (found)
                ::freeaddrinfo(found);
            QVERIFY2(loopback, qPrintable(host + " is not on the loopback: run under tests/ownhosts.sh"));
        }
    }
    void init() { QVERIFY(restartFixtureServer(server)); }

    void otherSitesOpenOutside_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("how");
        QTest::newRow("a click on a link") << onHost(otherSite, "/second") << "link";
        QTest::newRow("Enter on a focused link") << onHost(otherSite, "/second") << "key";
        QTest::newRow("a middle click on a link") << onHost(otherSite, "/second") << "middle";
        QTest::newRow("a link to a new window") << onHost(otherSite, "/second") << "window";
        QTest::newRow("window.open on a click") << onHost(otherSite, "/second") << "open";
        QTest::newRow("a script on a click") << onHost(otherSite, "/second") << "script";
        QTest::newRow("the page menu's link") << onHost(otherSite, "/second") << "menu";
        QTest::newRow("https") << "https://" + otherSite + "/second" << "link";
        QTest::newRow("a host that ends like the site's") << onHost(lookAlike, "/second") << "link";
    }

    // Opened by the desktop's handler as it is, no question asked, and the page stays.
    void otherSitesOpenOutside()
    {
        QFETCH(QString, to);
        QFETCH(QString, how);
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(to, how == "key" || how == "middle" || how == "menu" ? "link" : how);
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        if (how == "key") {
            // No click at all: the keyboard's focus, first stop the link.
            QTRY_COMPARE(app.grab().pixelColor(inPage(app)), reachPage);
            app.browser()->forceActiveFocus();
            QTest::keyClick(app.window(), Qt::Key_Tab);
            QTest::qWait(200);
            QTest::keyClick(app.window(), Qt::Key_Return);
        } else if (how == "menu") {
            QTRY_COMPARE(app.grab().pixelColor(inPage(app)), reachPage);
            QTest::mouseClick(app.window(), Qt::RightButton, {}, inPage(app));
            QTRY_VERIFY(!menuItems(app.window()->contentItem()).isEmpty());
            chooseMenuItem(app.window(), "Сілтемені ашу");
        } else if (how == "middle") {
            QTRY_COMPARE(app.grab().pixelColor(inPage(app)), reachPage);
            QTest::mouseMove(app.window(), inPage(app));
            QTest::mouseClick(app.window(), Qt::MiddleButton, {}, inPage(app));
        } else {
            app.clickPage(inPage(app), reachPage);
            QTRY_VERIFY(server->requests().contains("/report?clicked"));
        }
        QTRY_COMPARE(opener.opened(), QStringList{QUrl(to).toString()});
        QTest::qWait(settleMs);
        QCOMPARE(opener.opened(), QStringList{QUrl(to).toString()});
        keepsPage(app, page);
        QCOMPARE(server->requestsTo(lookAlike), QStringList());
    }

    void nothingOpensUnasked_data()
    {
        QTest::addColumn<QString>("how");
        // Where the reader clicks first: the page, the app's title bar, or nowhere.
        QTest::addColumn<QString>("click");
        // When the page navigates by itself, ms after loading.
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("opened");
        const QString to = onHost(otherSite, "/second");
        QTest::newRow("a redirect on a click") << "redirect" << "page" << -1 << QStringList();
        // The click is spent on the site's own address; a key pressed while the site has not
        // answered yet is a new gesture, and still the redirect gets nothing.
        QTest::newRow("a redirect on a click, a key pressed while it waits") << "redirect" << "page, then a key" << -1
                                                                               << QStringList();
        QTest::newRow("the page by itself") << "unasked" << "" << -1 << QStringList();
        QTest::newRow("window.open by itself") << "unasked-open" << "" << -1 << QStringList();
        QTest::newRow("the page by itself, after a click on the title bar") << "unasked" << "bars" << 3000 << QStringList();
        QTest::newRow("window.open by itself, after a click on the title bar")
            << "unasked-open" << "bars" << 3000 << QStringList();
        QTest::newRow("the page by itself, 1.5 s after the click's 5 s")
            << "unasked" << "page" << clickLifespanMs + 1500 << QStringList();
        QTest::newRow("the page by itself, 1.5 s within the click's 5 s")
            << "unasked" << "page" << clickLifespanMs - 1500 << QStringList{to};
        // The engine's own gesture lasts as long.
        QTest::newRow("window.open by itself, 1.5 s within a click's 5 s")
            << "unasked-open" << "page" << clickLifespanMs - 1500 << QStringList{to};
        QTest::newRow("window.open by itself, 1.5 s after a click's 5 s")
            << "unasked-open" << "page" << clickLifespanMs + 1500 << QStringList();
        QTest::newRow("one click, five navigations") << "many" << "page" << -1 << QStringList{to + "0"};
    }

    // An address whose host Qt cannot read, which the engine would load: nothing of it
    // loads inside, and nothing is handed over that the desktop would read otherwise. The
    // page stays.
    void unreadableHostsLoadNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("how");
        QTest::newRow("xn-- that is no punycode, clicked") << unreadable << "link";
        QTest::newRow("xn-- that is no punycode, under the site's name, clicked") << unreadableUnder << "link";
        QTest::newRow("xn-- alone, by the site's redirect on a click") << unreadableBare << "redirect";
        QTest::newRow("xn-- that is no punycode, window.open on a click") << unreadable << "open";
        QTest::newRow("a host with '!', clicked") << otherSite + "!" << "link";
    }

    void unreadableHostsLoadNothing()
    {
        QFETCH(QString, host);
        QFETCH(QString, how);
        const QString to = onHost(host, "/second");
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(to, how);
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        app.clickPage(inPage(app), reachPage);
        QTRY_VERIFY(server->requests().contains("/report?clicked"));
        if (how == "redirect")
            QTRY_VERIFY(server->requests().contains("/redirect?to=" + QString::fromUtf8(QUrl::toPercentEncoding(to))));
        QTest::qWait(settleMs);
        QCOMPARE(server->requestsTo(host), QStringList());
        QCOMPARE(opener.opened(), QStringList());
        keepsPage(app, page);
    }

    // The start page that the site sends to another site: the app's own page says so and
    // offers to try again, never a blank window; nothing of the other site loads.
    void startSentElsewhere_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("another site") << otherSite;
        QTest::newRow("a host Qt cannot read") << unreadableBare;
    }

    void startSentElsewhere()
    {
        QFETCH(QString, host);
        server->setRedirect("/amp", onHost(host, "/second").toUtf8());
        FakeOpener opener;
        AppRunner app;
        const QString cause = QStringLiteral("Сайт бұл бетті басқа сайтқа бағыттады.");
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains(cause));
        QCOMPARE(app.state()->webViewController()->offline()->mode(), OfflineReading::Mode::Failed);
        QTest::qWait(settleMs);
        QCOMPARE(server->requestsTo(host), QStringList());
        QCOMPARE(opener.opened(), QStringList());
        // The way on: once the site sends its start page home again, trying again shows it.
        server->setRedirect("/amp", {});
        QQuickItem *retry = buttonWithText(app.window()->contentItem(), "Қайталау");
        QVERIFY(retry);
        QTest::mouseClick(app.window(), Qt::LeftButton, {},
                          retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), QColor("#cfe8ff"));
    }

    // A redirect, or a script without the reader's click, opens nothing outside, and the
    // page stays as it was.
    void nothingOpensUnasked()
    {
        QFETCH(QString, how);
        QFETCH(QString, click);
        QFETCH(int, after);
        QFETCH(QStringList, opened);
        const QString to = onHost(otherSite, "/second");
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(to, how, after);
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        if (click == "page, then a key")
            server->setAnswer(FixtureServer::Answer::Late);
        if (click.startsWith("page")) {
            app.clickPage(inPage(app), reachPage);
            QTRY_VERIFY(server->requests().contains("/report?clicked"));
        } else if (click == "bars") {
            QTRY_COMPARE(app.grab().pixelColor(inPage(app)), reachPage);
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, app.titlePoint());
        }
        if (how == "redirect") {
            QTRY_VERIFY(server->requests().contains("/redirect?to=" + QString::fromUtf8(QUrl::toPercentEncoding(to))));
            if (click == "page, then a key") {
                QTest::keyClick(app.window(), Qt::Key_Shift);
                // The site answers 3 s late; the load ends with its redirect refused.
                QTRY_VERIFY_WITH_TIMEOUT(!app.browser()->property("loading").toBool(), 10000);
            }
        } else if (how == "many")
            QTRY_VERIFY(server->requests().contains("/report?all-sent"));
        else
            QTRY_VERIFY_WITH_TIMEOUT(server->requests().contains("/report?sent"), 15000);
        QTest::qWait(settleMs);
        QCOMPARE(opener.opened(), opened);
        keepsPage(app, page);
    }

    // The click is spent on the navigation it led to: a page of the site that the click
    // opened, and which then leaves by itself, opens nothing.
    void aClickGivesOneNavigation()
    {
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString leaving = reachPath(onHost(otherSite, "/second"), "unasked");
        const QString page = reachPath(AppRunner::fixtureAddress(leaving).toString(), "link");
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        app.clickPage(inPage(app), reachPage);
        QTRY_VERIFY(app.showsLoaded(leaving));
        QTRY_VERIFY(server->requests().contains("/report?sent"));
        QTest::qWait(settleMs);
        QCOMPARE(opener.opened(), QStringList());
        keepsPage(app, leaving);
    }

    // The site's own hosts stay in the app, by a link and as a new window.
    void subdomainLoadsInTheApp_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click on a link") << "link";
        QTest::newRow("window.open on a click") << "open";
    }
    void subdomainLoadsInTheApp()
    {
        QFETCH(QString, how);
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString to = onHost(subdomain, "/second");
        const QString page = reachPath(to, how);
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        app.clickPage(inPage(app), reachPage);
        QTRY_VERIFY(server->requestsTo(subdomain).contains("/second"));
        QTRY_COMPARE(app.browser()->property("url").toUrl(), QUrl(to));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), secondPage);
        QCOMPARE(opener.opened(), QStringList());
    }

    // A sign-in through another site, in a small window the page opens on a tap: like
    // any other site, in the reader's browser. Through a host of the site's own, in the
    // app, in the one view: the return page finds no opener, and back leads to the page.
    void signIn_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("another site") << QStringLiteral("%1:%2").arg(otherSite).arg(QUORVEL_TEST_PORT);
        QTest::newRow("a host of the site's") << QStringLiteral("%1:%2").arg(subdomain).arg(QUORVEL_TEST_PORT);
    }
    void signIn()
    {
        QFETCH(QString, provider);
        const QString back = AppRunner::fixtureAddress("/signedin").toString();
        const QString providerPage = "http://" + provider + "/provider?back=" + QString::fromUtf8(QUrl::toPercentEncoding(back));
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = "/signin?provider=" + provider;
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        app.clickPage(inPage(app), reachPage);
        QTRY_VERIFY(server->requests().contains("/report?clicked"));
        if (provider.startsWith(otherSite)) {
            QTRY_COMPARE(opener.opened(), QStringList{providerPage});
            QTest::qWait(settleMs);
            keepsPage(app, page);
            return;
        }
        QTRY_COMPARE(app.browser()->property("url").toUrl(), QUrl(providerPage));
        const QColor providerColour("#c0d8ff");
        app.clickPage(inPage(app), providerColour);
        QTRY_VERIFY(server->reports().contains("opener=no"));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), secondPage);
        QVERIFY(!server->reports().contains("told=signed-in"));
        app.pressBack();
        QTRY_COMPARE(app.browser()->property("url").toUrl(), QUrl(providerPage));
        app.pressBack();
        QTRY_VERIFY(app.showsLoaded(page));
        QCOMPARE(opener.opened(), QStringList());
    }

    // Frames of other sites stay in the page: embedded video, maps and the like.
    void otherSiteFrameLoadsInThePage()
    {
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(onHost(otherSite, "/second"), "iframe");
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        QTRY_VERIFY(server->reports().contains("frame=loaded"));
        QCOMPARE(server->requestsTo(otherSite), QStringList{"/second"});
        // The frame's page drawn in the frame's place, below the page's top band.
        QTRY_COMPARE(app.grab().pixelColor(QPoint(app.window()->width() / 2, 56 + 120 + 200)), secondPage);
        QCOMPARE(app.browser()->property("url").toUrl(), AppRunner::fixtureAddress(page));
        QCOMPARE(opener.opened(), QStringList());
    }
};

QUORVEL_APP_TEST_MAIN(OtherSitesTest)
#include "tst_othersites.moc"
