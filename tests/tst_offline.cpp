#include "apprunner.h"
#include "colours.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinecopies.h"
#include "offlinereading.h"
#include "pagefailures.h"
#include "pagetexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
// The bands of tests/fixtures/links.html: links to another site, the second page, the story.
const QColor linksOtherSite("#cfe8ff");
const QColor linksSecond("#d8f0d8");
const QColor linksStory("#f0d8f0");

int keptCopies()
{
    return int(offlineFolder().entryList({"*.html"}, QDir::Files).size());
}

void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}
}

// Reading without a network, against the real browser: kept copies, the app's own
// offline page, coming back by itself; and the copies' bounds and safety.
class OfflineTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static OfflineReading *offline(AppRunner &app) { return app.state()->webViewController()->offline(); }

    static void shoot(AppRunner &app, const QString &name)
    {
        QTest::qWait(200);
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1.png").arg(name));
    }

    // The middle of the band of colour on screen, down the window's middle; null if none.
    static QPoint bandOf(const AppRunner &app, const QColor &colour)
    {
        const QImage shown = app.grab();
        const int x = shown.width() / 2;
        int first = -1;
        int last = -1;
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixelColor(x, y) == colour) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return first < 0 ? QPoint() : QPoint(x, (first + last) / 2);
    }

    // A run that reads the start page, so its copy is kept; shown: where the site sends it.
    void readStartPage(const QString &shown = QStringLiteral("/amp"))
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded(shown));
        QTRY_COMPARE(keptCopies(), 1);
    }

    // The page back once the site was asked again: shown, online, and no retry after it
    // (none past the first gap, 2 s).
    void pageIsBack(AppRunner &app)
    {
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp"), 3000);
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        QTest::qWait(2000 + 500);
        QCOMPARE(server->count("/amp"), 1);
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        QDir folder = offlineFolder();
        folder.removeRecursively();
    }

    void keptCopyIsShownWithoutNetwork()
    {
        readStartPage();
        server.reset(); // connections refused from here on

        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        const QRegularExpression banner("^Интернет байланысы жоқ · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$");
        QTRY_COMPARE(visibleTexts(app.window()->contentItem()).filter(banner).size(), 1);
        // The copy itself, as the page looked.
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        shoot(app, "offline-kept-copy");
        // The failed start is the only entry: the back action leaves, as before.
        QVERIFY(!app.browser()->property("canGoBack").toBool());
    }

    // A link tapped in the copy goes where the same link of the live page goes, whatever
    // the start's load waits for: another site's to the desktop's handler, the site's own
    // into the browser (tests/fixtures/links.html).
    void copyLinksFollowTheLiveRule_data()
    {
        // How the site answers the start: it resets every connection, or never answers.
        QTest::addColumn<bool>("siteSilent");
        QTest::addColumn<bool>("otherSite");
        QTest::newRow("another site's, the site resetting") << false << true;
        QTest::newRow("another site's, the site silent") << true << true;
        QTest::newRow("the site's own, the site resetting") << false << false;
        QTest::newRow("the site's own, the site silent") << true << false;
    }

    void copyLinksFollowTheLiveRule()
    {
        QFETCH(bool, siteSilent);
        QFETCH(bool, otherSite);
        server->setStartPage("links");
        readStartPage();
        if (QTest::currentTestFailed())
            return;
        server->setAnswer(siteSilent ? FixtureServer::Answer::Never : FixtureServer::Answer::Reset);
        server->clear();

        FakeOpener opener;
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        const QColor link = otherSite ? linksOtherSite : linksSecond;
        QTRY_VERIFY(!bandOf(app, link).isNull());
        app.clickPage(bandOf(app, link), link);
        if (otherSite) {
            QTRY_COMPARE(opener.opened(), QStringList{"https://elsewhere.test/story"});
            QCOMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        } else {
            QTRY_VERIFY(server->requests().contains("/second"));
            QCOMPARE(opener.opened(), QStringList());
        }
    }

    // Offline, page after page: a link in one copy shows the next page's copy, or the app's
    // own page where none is kept; back and forward go through them; the banner is always
    // the shown copy's.
    void readingOfflinePageAfterPage()
    {
        server->setStartPage("links");
        {
            AppRunner app;
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTRY_COMPARE(keptCopies(), 1);
            QTRY_VERIFY(!bandOf(app, linksSecond).isNull());
            app.clickPage(bandOf(app, linksSecond), linksSecond);
            QTRY_VERIFY(app.showsLoaded("/second"));
            QTRY_COMPARE(keptCopies(), 2);
        }
        // The second page's copy a minute older than the start page's: the banners differ.
        QFile index(offlineFolder().filePath("index.json"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QJsonObject kept = QJsonDocument::fromJson(index.readAll()).object();
        index.close();
        QJsonArray copies = kept.value("copies").toArray();
        QCOMPARE(copies.size(), 2);
        QJsonObject second = copies.at(1).toObject();
        QVERIFY(second.value("address").toString().endsWith("/second"));
        const QDateTime hourBefore = QDateTime::fromString(copies.at(0).toObject().value("savedAt").toString(), Qt::ISODate)
                                         .addSecs(-3600);
        second.insert("savedAt", hourBefore.toString(Qt::ISODate));
        copies.replace(1, second);
        QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        index.write(QJsonDocument(QJsonObject{{"copies", copies}}).toJson());
        index.close();
        server.reset();

        AppRunner app;
        const QString startBanner = "Интернет байланысы жоқ · сақталған нұсқа, "
                                    + QDateTime::fromString(copies.at(0).toObject().value("savedAt").toString(), Qt::ISODate)
                                          .toString("dd.MM HH:mm");
        const QString secondBanner = "Интернет байланысы жоқ · сақталған нұсқа, " + hourBefore.toString("dd.MM HH:mm");
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains(startBanner));
        QTRY_VERIFY(!bandOf(app, linksSecond).isNull());
        app.clickPage(bandOf(app, linksSecond), linksSecond);
        // The second page's copy, under its own banner.
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), QColor("#ffe0c0"));
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        QCOMPARE(offline(app)->copyAddress(), AppRunner::fixtureAddress("/second"));
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains(secondBanner));
        QVERIFY(!visibleTexts(app.window()->contentItem()).contains(startBanner));
        // Back to the start page's copy, and forward again.
        app.pressBack();
        QTRY_VERIFY(!bandOf(app, linksSecond).isNull());
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains(startBanner));
        QCOMPARE(offline(app)->copyAddress(), AppRunner::fixtureAddress("/amp"));
        QTest::keyClick(app.window(), Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), QColor("#ffe0c0"));
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains(secondBanner));
        // A page never kept: the app's own page.
        app.pressBack();
        QTRY_VERIFY(!bandOf(app, linksStory).isNull());
        app.clickPage(bandOf(app, linksStory), linksStory);
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains("Интернет байланысы жоқ"));
    }

    // A copy kept with the page's own stylesheets written in (tests/fixtures/styled.html,
    // its sheet and the sheet that one imports) shows with its look without asking for
    // them: with no network at all, and at once while the site never answers its sheet.
    void keptCopyHasItsStyle_data()
    {
        QTest::addColumn<bool>("siteGone");
        QTest::newRow("no network") << true;
        QTest::newRow("the stylesheet never answered") << false;
    }

    void keptCopyHasItsStyle()
    {
        QFETCH(bool, siteGone);
        server->setStartPage("styled");
        readStartPage();
        if (QTest::currentTestFailed())
            return;
        // Its relative url() as the sheet's folder resolves it, not the page's.
        QFile kept(offlineFolder().filePath(offlineFolder().entryList({"*.html"}, QDir::Files).value(0)));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QString document = QString::fromUtf8(kept.readAll());
        QVERIFY2(document.contains(QStringLiteral("url(\"http://127.0.0.1:%1/styles/mark.png\")").arg(QUORVEL_TEST_PORT)),
                 qPrintable(document));
        QVERIFY(!document.contains("<link"));

        if (siteGone) {
            server.reset();
        } else {
            server->clear();
            server->neverAnswer("/styles/look.css");
        }
        AppRunner app;
        const qint64 drawnAfter = app.drawnAfterFirstFrame([&app](const QImage &picture) {
            const int right = app.browser()->width() - 6;
            return picture.pixelColor(app.browser()->mapToScene(QPointF(right, 120)).toPoint()) == colours::styledBand
                && picture.pixelColor(app.browser()->mapToScene(QPointF(right, 400)).toPoint()) == colours::styledPage;
        }, 10000);
        QVERIFY2(drawnAfter >= 0, "the copy never showed with its style");
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        // Text at most 0.2 s after the first frame, whatever the network.
        if (!siteGone) {
            QVERIFY2(drawnAfter <= 200, qPrintable(QStringLiteral("the copy %1 ms after the first frame").arg(drawnAfter)));
            QCOMPARE(server->count("/styles/look.css"), 1);
        }
        QTRY_VERIFY(visibleTexts(app.window()->contentItem()).filter(QRegularExpression(" · сақталған нұсқа, ")).size() == 1);
        qInfo("the copy %lld ms after the first frame", drawnAfter);
        shoot(app, siteGone ? "offline-kept-copy-styled" : "kept-copy-styled-sheet-unanswered");
    }

    // A sheet of another origin, whose rules the page may not read, stays a link beside
    // the page's own written in.
    void foreignSheetStaysALink()
    {
        server->setStartPage("styledelsewhere");
        readStartPage();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(server->count("/styles/look.css"), 1);
        QFile kept(offlineFolder().filePath(offlineFolder().entryList({"*.html"}, QDir::Files).value(0)));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QString document = QString::fromUtf8(kept.readAll());
        QVERIFY2(document.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"http://localhost:%1/styles/look.css\" media=\"screen\">")
                                       .arg(QUORVEL_TEST_PORT)), qPrintable(document));
        QVERIFY2(document.contains(".band { height: 160px;"), qPrintable(document));
        QCOMPARE(document.count("<link"), 1);
    }

    // On a fast network the live start page is the first drawn: its copy, kept, never shows.
    void fastStartNeverShowsTheCopy()
    {
        readStartPage();
        AppRunner app;
        bool copyShown = false;
        QObject::connect(offline(app), &OfflineReading::changed, offline(app), [&] {
            copyShown = copyShown || offline(app)->mode() == OfflineReading::Mode::KeptCopy;
        });
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        // Past the start's deadline and any check still under way.
        QTest::qWait(500);
        QVERIFY2(!copyShown, qPrintable(QStringLiteral("the copy shown, the start page loaded in %1 ms").arg(app.lastLoadLasted())));
        QVERIFY(!offline(app)->isCopyPrepared());
    }

    void keptCopyRunsNoScript()
    {
        server->setStartPage("scripted");
        readStartPage();
        server.reset();
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        QTest::qWait(300);
        QCOMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
    }

    void pageNeverReadShowsTheAppsOwnPage()
    {
        server.reset();
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
        const QStringList texts = visibleTexts(app.window()->contentItem());
        QVERIFY(texts.contains("Интернет байланысы жоқ"));
        QVERIFY(texts.contains("Байланыс қалпына келгенде бет өзі жаңарады."));
        QVERIFY(texts.contains("Қайталау"));
        QTRY_COMPARE(app.grab().pixelColor(QPoint(20, app.window()->height() / 2)), colours::surface);
        shoot(app, "offline-page");
    }

    // The first retry comes by itself, promised 2 s after the failure: not before (the
    // failure was seen a little after it happened), and within 1.5 s of it.
    void pageComesBackByItself()
    {
        server.reset();
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
        QElapsedTimer sinceFailure;
        sinceFailure.start();
        QVERIFY(restartFixtureServer(server));
        QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == 1, 2000 + 1500);
        const qint64 after = sinceFailure.elapsed();
        qInfo("asked again after %lld ms", after);
        QVERIFY2(after >= 2000 - 250, qPrintable(QStringLiteral("asked again after %1 ms").arg(after)));
        pageIsBack(app);
    }

    // With the automatic retries held, only "Қайталау" brings the page back: within 1 s of
    // the tap.
    void pageComesBackOnTheButton()
    {
        server.reset();
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
        offline(app)->setActive(false);
        QVERIFY(restartFixtureServer(server));
        QQuickItem *const button = buttonWithText(app.window()->contentItem(), "Қайталау");
        QVERIFY(button);
        QElapsedTimer sinceTap;
        sinceTap.start();
        QTest::mouseClick(app.window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == 1, 1000);
        qInfo("asked again after %lld ms", sinceTap.elapsed());
        pageIsBack(app);
    }

    // No retry while the contact page is shown, past the first two (2 s and 4 s apart);
    // back on the first tab, one within the longest gap between retries, promised at 60 s.
    void pageComesBackAfterTheContactPage()
    {
        server.reset();
        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::NoCopy);
        app.tapTab(1);
        QVERIFY(restartFixtureServer(server));
        QTest::qWait(6000 + 500);
        QCOMPARE(server->count("/amp"), 0);
        QElapsedTimer sinceBack;
        sinceBack.start();
        app.tapTab(0);
        QTRY_VERIFY_WITH_TIMEOUT(server->count("/amp") == 1, 60000 + 1500);
        qInfo("asked again after %lld ms", sinceBack.elapsed());
        pageIsBack(app);
    }

    void httpErrorIsShownAsSent()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/status500");
        QTRY_VERIFY(app.browser()->property("url").toUrl().path() == "/status500"
                    && !app.browser()->property("loading").toBool());
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::serverErrorPage);
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::Online);
    }

    void unwritableCacheDoesNotStopTheApp()
    {
        // A file where the copies' folder would be.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        writeFile(offlineFolder().path(), 10);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
        QFile::remove(offlineFolder().path());
    }

    void boundHolds_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("expected");
        QTest::newRow("by pages") << 100 << 3;
        QTest::newRow("by bytes") << 400 << 2;
    }

    void boundHolds()
    {
        QFETCH(int, pageSize);
        QFETCH(int, expected);
        QTemporaryDir folder;
        OfflineCopies copies(folder.path(), 3, 1000);
        for (int page = 0; page < 6; ++page) {
            const QUrl address(QStringLiteral("https://quorvel.kz/news/%1").arg(page));
            QVERIFY(copies.keep(address, QByteArray(pageSize, 'x')).result());
            QVERIFY(copies.count() <= 3 && copies.bytes() <= 1000);
        }
        QCOMPARE(copies.count(), expected);
        QCOMPARE(QDir(folder.path()).entryList({"*.html"}).size(), expected);
        // The newest stay, the oldest went.
        QVERIFY(!copies.find(QUrl("https://quorvel.kz/news/5")).address.isEmpty());
        QVERIFY(copies.find(QUrl("https://quorvel.kz/news/0")).address.isEmpty());
        // As they are found again at the next start.
        OfflineCopies again(folder.path(), 3, 1000);
        QCOMPARE(again.count(), expected);
    }

    void copyIsOnlyForItsAddress()
    {
        QTemporaryDir folder;
        OfflineCopies copies(folder.path());
        const QUrl address("https://quorvel.kz/news/1?page=2");
        QVERIFY(copies.keep(address, QByteArray(50, 'x')).result());
        QVERIFY(!copies.find(QUrl("https://quorvel.kz/news/1?page=2#comments")).address.isEmpty());
        QVERIFY(copies.find(QUrl("https://quorvel.kz/news/1")).address.isEmpty());
        QVERIFY(copies.find(QUrl("https://quorvel.kz/news/2")).address.isEmpty());
    }

    // A copy is found by the address the site sent the reader on from, kept across starts,
    // and by its address with or without its path's final slash; an address sent on leads to
    // the newest copy it led to, and a page of its own takes it back.
    void copyFoundWhereTheSiteSentOn()
    {
        QTemporaryDir folder;
        const QUrl asked("https://quorvel.kz/amp");
        const QUrl sentTo("https://quorvel.kz/news/today");
        {
            OfflineCopies copies(folder.path());
            QVERIFY(copies.keep(sentTo, QByteArray(50, 'a'), asked).result());
        }
        OfflineCopies copies(folder.path());
        QCOMPARE(copies.find(asked).address, sentTo);
        QVERIFY(copies.lists(asked));
        QCOMPARE(copies.find(QUrl("https://quorvel.kz/news/today/")).address, sentTo);
        QCOMPARE(copies.find(QUrl("https://quorvel.kz/amp/")).address, sentTo);
        QVERIFY(copies.find(QUrl("https://quorvel.kz/news")).address.isEmpty());
        // Kept again without a redirect: still found by where it was sent from.
        QVERIFY(copies.keep(sentTo, QByteArray(50, 'b')).result());
        QCOMPARE(copies.find(asked).document, QByteArray(50, 'b'));
        // The same address sent on elsewhere later leads there.
        const QUrl later("https://quorvel.kz/news/tomorrow");
        QVERIFY(copies.keep(later, QByteArray(50, 'c'), asked).result());
        QCOMPARE(copies.find(asked).address, later);
        // Its own page, once kept, is found for it.
        QVERIFY(copies.keep(asked, QByteArray(50, 'd')).result());
        QCOMPARE(copies.find(asked).address, asked);
        QCOMPARE(copies.find(later).address, later);
    }

    // The start page that the site sends on (to its address with a slash, or elsewhere) is
    // found at a start without a network, and at the first frame on a site that never
    // answers; nothing of the engine's cache holds the redirect (the server forbids it).
    void startSentOnHasItsCopy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("siteSilent");
        QTest::newRow("301 to its slash, no network") << 301 << "/amp/" << false;
        QTest::newRow("302 to another page, no network") << 302 << "/second" << false;
        QTest::newRow("307 to another page, no network") << 307 << "/second" << false;
        QTest::newRow("308 to another page, the site silent") << 308 << "/second" << true;
    }

    void startSentOnHasItsCopy()
    {
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(bool, siteSilent);
        server->setRedirect("/amp", to.toUtf8(), status);
        readStartPage(to);
        if (QTest::currentTestFailed())
            return;
        if (siteSilent)
            server->setAnswer(FixtureServer::Answer::Never);
        else
            server.reset();

        AppRunner app;
        QTRY_COMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        QCOMPARE(offline(app)->copyAddress(), AppRunner::fixtureAddress(to));
        const QColor shown = to == "/amp/" ? colours::startPage : QColor("#ffe0c0");
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), shown);
    }

    void halfWrittenCopyIsIgnored()
    {
        QTemporaryDir folder;
        const QUrl address("https://quorvel.kz/news/1");
        QString kept;
        {
            OfflineCopies copies(folder.path());
            QVERIFY(copies.keep(address, QByteArray(500, 'x')).result());
            kept = copies.find(address).file;
            // A crash while another copy was written leaves its temporary file.
            writeFile(folder.filePath(QString(32, 'a') + "-" + QString(32, 'b') + ".html.XyZ123.part"), 200);
        }
        // The kept file cut off, as a crash of a writer in place would leave it.
        QFile file(kept);
        QVERIFY(file.resize(250));
        {
            OfflineCopies copies(folder.path());
            QVERIFY(copies.find(address).address.isEmpty());
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"index.json"});
    }

    void corruptIndexStartsEmpty()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("index.json"), 0);
        QFile index(folder.filePath("index.json"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("{\"copies\": [{\"address\": 42}, ");
        index.close();
        // A copy as an earlier version named it, by its address alone.
        const QString earlier = folder.filePath(QString(32, 'c') + ".html");
        writeFile(earlier, 30);
        OfflineCopies copies(folder.path());
        QCOMPARE(copies.count(), 0);
        QVERIFY(copies.keep(QUrl("https://quorvel.kz/"), QByteArray(30, 'x')).result());
        // The start's sweep came first.
        QVERIFY(!QFile::exists(earlier));
        QCOMPARE(OfflineCopies(folder.path()).count(), 1);
    }

    void missingNetworkOrAnswer_data()
    {
        QTest::addColumn<int>("netError");
        QTest::addColumn<bool>("missing");
        QTest::newRow("the site's HTTP 503") << 503 << false;
        QTest::newRow("the site's HTTP 404") << 404 << false;
        QTest::newRow("name not resolved") << -105 << true;
        QTest::newRow("internet disconnected") << -106 << true;
        QTest::newRow("connection refused") << -102 << true;
        QTest::newRow("connection reset") << -101 << true;
        QTest::newRow("connection timed out") << -118 << true;
        QTest::newRow("empty response") << -324 << true;
        QTest::newRow("certificate invalid") << -207 << false;
        QTest::newRow("aborted by the reader") << -3 << false;
        QTest::newRow("blocked by the client") << -20 << false;
    }

    void missingNetworkOrAnswer()
    {
        QFETCH(int, netError);
        QFETCH(bool, missing);
        QCOMPARE(pageFailures::isMissingNetwork(netError), missing);
    }
};

QUORVEL_APP_TEST_MAIN(OfflineTest)
#include "tst_offline.moc"
