#include "apprunner.h"
#include "browsercontroller.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "pagescript.h"
#include "pagetexts.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// The newest post, first in the start page's list.
const QString firstListed = QStringLiteral(".wp-block-latest-posts__list a");
// A reader coming back takes the retries' backoff: 2 s, 4 s, ... after the site went.
constexpr int comesBackMs = 90000;
}

// A real publishing system as the site: Debian's WordPress on the loopback, in Russian with
// Kazakh posts (tests/realsite/wordpress.py), its start page /amp, which it sends on to
// /amp/. One reader's day, in order: the start page and a post, a comment, a sign-in kept
// across a restart, then the site gone and back. Root only, as the tests run.
class RealSiteTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QJsonArray m_posts;
    QString m_user;
    QString m_password;

    static bool site(const QStringList &arguments, QByteArray *out = nullptr)
    {
        QProcess harness;
        harness.start(QStringLiteral(QUORVEL_WORDPRESS), arguments);
        const bool done = harness.waitForFinished(120000) && harness.exitStatus() == QProcess::NormalExit
                          && harness.exitCode() == 0;
        if (out)
            *out = harness.readAllStandardOutput();
        if (!done)
            qWarning("%s", harness.readAllStandardError().constData());
        return done;
    }

    static OfflineReading *offline(AppRunner &app) { return app.state()->webViewController()->offline(); }

    static QString path(const QUrl &address) { return address.path(); }

    // Where the page's first element that selector finds is clicked, once it is there.
    static void click(AppRunner &app, QQuickItem *view, const QString &selector)
    {
        QPoint at;
        QTRY_VERIFY(!(at = pageScript::elementCentre(view, selector)).isNull());
        QTest::qWait(300); // the scroll into view drawn
        at = pageScript::elementCentre(view, selector);
        QTest::mouseMove(app.window(), at);
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, at);
    }

    static void typeInto(AppRunner &app, const QString &selector, const QString &text)
    {
        click(app, app.browser(), selector);
        QTRY_COMPARE(pageScript::value(app.browser(), QStringLiteral("document.activeElement === document.querySelector('%1')")
                                                          .arg(selector))
                         .toBool(),
                     true);
        // Each letter as a key that types it, as a keyboard's layout gives it.
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QTRY_COMPARE(pageScript::value(app.browser(), QStringLiteral("document.querySelector('%1').value").arg(selector)).toString(),
                     text);
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("the site's daemons need root");
        QByteArray made;
        QVERIFY(site({"start", m_folder.path(), QString::number(QUORVEL_WORDPRESS_PORT)}, &made));
        const QJsonObject content = QJsonDocument::fromJson(made).object();
        m_posts = content.value("posts").toArray();
        m_user = content.value("user").toString();
        m_password = content.value("password").toString();
        QCOMPARE(m_posts.size(), 12);
    }

    void cleanupTestCase()
    {
        if (geteuid() == 0)
            site({"stop", m_folder.path()});
    }

    // The start address that the site sends on to its slash, its list of posts, a post
    // with a percent-encoded Cyrillic address, and back.
    void startPageAndAPost()
    {
        AppRunner app;
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp/"), 20000);
        QVERIFY(app.browser()->property("title").toString().startsWith("Соңғы жаңалықтар"));
        const QUrl newest(m_posts.last().toObject().value("link").toString());
        click(app, app.browser(), firstListed);
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded(QString::fromUtf8(newest.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))), 20000);
        // The post's title, then the site's name after WordPress's separator, which its
        // translations choose.
        const QString title = app.browser()->property("title").toString();
        QVERIFY2(title.startsWith(m_posts.last().toObject().value("title").toString() + ' '), qPrintable(title));
        app.pressBack();
        QTRY_VERIFY(app.showsLoaded("/amp/"));
        // Both kept: the start page under the address the site sent it on to.
        QTRY_COMPARE(offlineFolder().entryList({"*.html"}, QDir::Files).size(), 2);
    }

    // A comment typed in the page's form, Kazakh letters and all, posted and shown.
    void commentPosted()
    {
        AppRunner app;
        const QUrl post(m_posts.first().toObject().value("link").toString());
        app.load(QString::fromUtf8(post.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
        QTRY_VERIFY_WITH_TIMEOUT(path(app.browser()->property("url").toUrl()) == post.path()
                                     && !app.browser()->property("loading").toBool(),
                                 20000);
        const QString comment = QStringLiteral("Керемет жаңалық, рақмет!");
        typeInto(app, "#comment", comment);
        typeInto(app, "#author", QStringLiteral("Оқырман"));
        typeInto(app, "#email", QStringLiteral("oqyrman@quorvel.test"));
        click(app, app.browser(), "#submit");
        QTRY_VERIFY_WITH_TIMEOUT(pageScript::value(app.browser(), "!!document.querySelector('.wp-block-comment-content')"
                                                                  " && document.body.innerText.includes('" + comment + "')")
                                     .toBool(),
                                 20000);
        QCOMPARE(path(app.browser()->property("url").toUrl()), post.path());
    }

    // Signed in once, still signed in at the next start.
    void signInKeptAcrossARestart()
    {
        {
            AppRunner app;
            app.load("/wp-login.php");
            QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/wp-login.php"), 20000);
            typeInto(app, "#user_login", m_user);
            typeInto(app, "#user_pass", m_password);
            click(app, app.browser(), "#wp-submit");
            QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/wp-admin/"), 20000);
        }
        AppRunner app;
        app.load("/wp-admin/");
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/wp-admin/"), 20000);
        QVERIFY(pageScript::value(app.browser(), "document.body.classList.contains('wp-admin')").toBool());
        // The start page as a signed-in reader sees it, with the site's bar: kept so.
        app.tapTab(0);
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded("/amp/"), 20000);
        QVERIFY(pageScript::value(app.browser(), "!!document.getElementById('wpadminbar')").toBool());
    }

    // The site gone, and the engine's cache cleared: the start page's copy, found by the
    // address the site sent it on from, then a post's copy followed from it, and back; the
    // live page again once the site is back, at its top.
    void offlineThenBack()
    {
        QDirIterator cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::Dirs | QDir::NoDotAndDotDot);
        while (cache.hasNext()) {
            QDir folder(cache.next());
            if (folder.dirName() != "offline")
                QVERIFY(folder.removeRecursively());
        }
        QVERIFY(site({"down", m_folder.path()}));

        AppRunner app;
        QTRY_COMPARE_WITH_TIMEOUT(offline(app)->mode(), OfflineReading::Mode::KeptCopy, 20000);
        QCOMPARE(path(offline(app)->copyAddress()), "/amp/");
        QQuickItem *copy = itemNamed(app.window()->contentItem(), "keptCopy");
        QVERIFY(copy);
        const QUrl newest(m_posts.last().toObject().value("link").toString());
        click(app, copy, firstListed);
        QTRY_COMPARE_WITH_TIMEOUT(path(offline(app)->copyAddress()), newest.path(), 20000);
        QCOMPARE(offline(app)->mode(), OfflineReading::Mode::KeptCopy);
        app.pressBack();
        QTRY_COMPARE_WITH_TIMEOUT(path(offline(app)->copyAddress()), "/amp/", 20000);
        QTest::keyClick(app.window(), Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(path(offline(app)->copyAddress()), newest.path(), 20000);

        // The post comes back live, as the reader left its copy: at its top, the site's bar in
        // sight (the engine's reload over the failed entry had put it 46 px down).
        QVERIFY(site({"up", m_folder.path()}));
        QTRY_COMPARE_WITH_TIMEOUT(offline(app)->mode(), OfflineReading::Mode::Online, comesBackMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.showsLoaded(QString::fromUtf8(newest.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))),
                                 20000);
        QTRY_VERIFY(pageScript::value(app.browser(), "!!document.getElementById('wpadminbar')").toBool());
        QTest::qWait(500);
        QCOMPARE(pageScript::value(app.browser(), "scrollY").toInt(), 0);
    }
};

QUORVEL_APP_TEST_MAIN(RealSiteTest)
#include "tst_realsite.moc"
