#include "apprunner.h"
#include "browsercontroller.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "mainscreenstate.h"
#include "offlinereading.h"
#include "pagetexts.h"
#include "picture.h"
#include "webenginecontroller.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {
const QColor reachPage("#d8f0d8");
const QColor dialogSurface("#ece6f0");
const QString appSource = QStringLiteral("qrc:/qt/qml/Quorvel/app/QuorvelApp.qml");
const QString question = QStringLiteral("Бұл сілтеме басқа бағдарламада ашылады");
// How long a refused address is given to show itself after the page saw the click.
constexpr int settleMs = 1500;
// A page whose script tells the fixture server it ran.
QString dataPage()
{
    return QStringLiteral("data:text/html,<body style='background:red'><script>new Image().src = '%1'</script>")
        .arg(AppRunner::fixtureAddress("/report?script=loaded").toString());
}
}

// What a page may reach, and what it may hand to another program, against the real
// browser. A fake xdg-open records what would leave the app: the one way out of the
// test's temporary tree that a page has.
class LinksTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    // The page that tries; "menu" is a link opened from the page menu.
    static QString reachPath(const QString &to, const QString &how)
    {
        return QStringLiteral("/reach?how=%1&to=%2")
            .arg(how == "menu" ? "link" : how, QString::fromUtf8(QUrl::toPercentEncoding(to)));
    }

    // Opens the page that tries to reach to in the way how, and clicks it where the way needs one.
    void tryToReach(AppRunner &app, const QString &to, const QString &how)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(to, how);
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        if (how == "link" || how == "script" || how == "redirect" || how == "many" || how == "later" || how == "window"
            || how == "open" || how == "blob-open") {
            app.clickPage(QPoint(app.window()->width() / 2, 300), reachPage);
            QTRY_VERIFY(server->requests().contains("/report?clicked"));
        }
        if (how == "menu") {
            QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), reachPage);
            QTest::mouseClick(app.window(), Qt::RightButton, {}, app.bodyCentre());
            QTRY_VERIFY(!menuItems(app.window()->contentItem()).isEmpty());
            chooseMenuItem(app.window(), "Сілтемені ашу");
        }
        if (how == "redirect")
            QTRY_VERIFY(server->requests().contains("/redirect?to=" + QString::fromUtf8(QUrl::toPercentEncoding(to))));
        if (how == "script-src")
            QTRY_VERIFY(server->reports().contains("script=loaded") || server->reports().contains("script=failed"));
    }

    bool asks(const AppRunner &app) const { return visibleTexts(app.window()->contentItem()).contains(question); }

    // An item under root that a screen reader meets as a dialog of that name.
    static bool hasDialogNamed(QQuickItem *root, const QString &name)
    {
        for (QQuickItem *child : root->childItems()) {
            QAccessibleInterface *item = QAccessible::queryAccessibleInterface(child);
            if ((item && child->isVisible() && item->role() == QAccessible::Dialog && item->text(QAccessible::Name) == name)
                || hasDialogNamed(child, name))
                return true;
        }
        return false;
    }

    // The page is still the one that tried, drawn, with nothing over it.
    void keepsPage(AppRunner &app, const QString &to, const QString &how)
    {
        QCOMPARE(app.browser()->property("url").toUrl(), AppRunner::fixtureAddress(reachPath(to, how)));
        QCOMPARE(app.state()->webViewController()->offline()->mode(), OfflineReading::Mode::Online);
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), reachPage);
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void pageReachesTheWebOnly_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("how");
        // What the reader sees: the page as it was, or the app's own page that it cannot open.
        QTest::addColumn<bool>("appPage");
        QTest::newRow("qrc: by click") << appSource << "link" << false;
        QTest::newRow("qrc: by script") << appSource << "script" << false;
        QTest::newRow("qrc: by redirect") << appSource << "redirect" << false;
        QTest::newRow("qrc: by script src") << appSource << "script-src" << false;
        QTest::newRow("qrc: in a frame") << appSource << "iframe" << false;
        QTest::newRow("qrc: as a new window") << appSource << "window" << false;
        // The app's new-window path loads what it admits itself, as the browser's own
        // navigation, which the engine does not check: only the app refuses these.
        const QString viewSource = "view-source:" + AppRunner::fixtureAddress("/amp").toString();
        QTest::newRow("data: page as a new window") << dataPage() << "window" << false;
        QTest::newRow("data: page by window.open on a click") << dataPage() << "open" << false;
        QTest::newRow("about:srcdoc by window.open on a click") << "about:srcdoc" << "open" << false;
        QTest::newRow("blob: page by window.open on a click") << dataPage().mid(int(strlen("data:text/html,"))) << "blob-open" << false;
        // The page menu's link is opened by the app, as the browser's own navigation too.
        QTest::newRow("qrc: from the page menu") << appSource << "menu" << false;
        QTest::newRow("file: from the page menu") << "file:///etc/hostname" << "menu" << false;
        QTest::newRow("view-source: from the page menu") << viewSource << "menu" << false;
        QTest::newRow("about: page from the page menu") << "about:version" << "menu" << false;
        QTest::newRow("data: page from the page menu") << dataPage() << "menu" << false;
        // A page's own navigation or new window there is refused by the engine before the
        // app is asked: these rows check the engine.
        QTest::newRow("file: as a new window (the engine's refusal)") << "file:///etc/hostname" << "window" << false;
        QTest::newRow("view-source: as a new window (the engine's refusal)") << viewSource << "window" << false;
        QTest::newRow("about: page as a new window (the engine's refusal)") << "about:version" << "window" << false;
        QTest::newRow("file: by click (the engine's refusal)") << "file:///etc/hostname" << "link" << false;
        QTest::newRow("file: in a frame (the engine's refusal)") << "file:///etc/hostname" << "iframe" << false;
        QTest::newRow("view-source: by click (the engine's refusal)") << viewSource << "link" << false;
        QTest::newRow("chrome: by click (the engine's refusal)") << "chrome://version" << "link" << false;
        QTest::newRow("devtools: by click (the engine's refusal)") << "devtools://devtools/bundled/inspector.html" << "link" << false;
        QTest::newRow("data: page by click (the engine's refusal)") << dataPage() << "link" << false;
        QTest::newRow("about: page by click (the engine's refusal)") << "about:version" << "link" << true;
    }

    void pageReachesTheWebOnly()
    {
        QFETCH(QString, to);
        QFETCH(QString, how);
        QFETCH(bool, appPage);
        FakeOpener opener;
        AppRunner app;
        tryToReach(app, to, how);
        QTest::qWait(settleMs);

        if (appPage) {
            QTRY_VERIFY(visibleTexts(app.window()->contentItem()).contains("Бет ашылмады"));
        } else {
            keepsPage(app, to, how);
            if (QTest::currentTestFailed())
                return;
            // Nothing of what was refused is drawn: the frame's place shows the page's colour only.
            const QImage shown = app.grab();
            const QRect frame(0, 56 + 130, shown.width() - 20, 380);
            QCOMPARE(picture::inkBounds(shown, frame, reachPage), QRect());
        }
        QVERIFY(!server->reports().contains("script=loaded"));
        QVERIFY(!asks(app));
        QCOMPARE(opener.opened(), QStringList());
    }

    // Each way the app itself opens a page refuses, alone, what no page may become: the
    // view's navigation check, its new-window check and the page menu's link. In the
    // browser one refusal hides another, and the engine's hides them all.
    void eachCheckRefusesWhatIsNoPage_data()
    {
        QTest::addColumn<QString>("to");
        QTest::newRow("data:") << dataPage();
        QTest::newRow("blob:") << AppRunner::fixtureAddress("/").toString().prepend("blob:") + "6c4e-4f3a";
        QTest::newRow("javascript:") << "javascript:void(0)";
        QTest::newRow("about:srcdoc") << "about:srcdoc";
        QTest::newRow("a host Qt cannot read") << "http://xn--www-.other.kz/";
    }

    void eachCheckRefusesWhatIsNoPage()
    {
        QFETCH(QString, to);
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        auto *controller = qobject_cast<WebEngineController *>(app.state()->webViewController());
        QVERIFY(controller);
        QSignalSpy loads(controller, &WebEngineController::loadRequested);
        QVERIFY(!controller->admitsNavigation(QUrl(to), true, false));
        QVERIFY(!controller->admitsNewWindow(QUrl(to), true));
        controller->openLink(QUrl(to));
        QCOMPARE(loads.size(), 0);
        // The site's own page passes each, so that the refusals above are the checks'.
        const QUrl page = AppRunner::fixtureAddress("/second");
        QVERIFY(controller->admitsNavigation(page, true, false));
        QVERIFY(controller->admitsNewWindow(page, true));
        QVERIFY(!asks(app));
        QCOMPARE(opener.opened(), QStringList());
    }

    // The same page loads what the web may: the check is on the scheme, not on loading.
    void dataScriptLoads()
    {
        AppRunner app;
        tryToReach(app, "data:text/javascript,void 0", "script-src");
        QCOMPARE(server->reports(), QStringList{"script=loaded"});
    }

    void addressesShownAsHandedOver_data()
    {
        QTest::addColumn<QString>("to");
        // What the desktop is handed; the link chip and the question show it, or, shortened,
        // its start and end.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("question");
        const QString steam = QStringLiteral("steam://run/%E2%80%AEfdp.exe%E2%80%AC/harmless");
        QTest::newRow("a bidi override in another program's address")
            << QStringLiteral("steam://run/\u202Efdp.exe\u202C/harmless") << steam << steam << steam << true;
        const QString tel = QStringLiteral("tel:+7%E2%80%AEgnp.exe%E2%80%AC700");
        QTest::newRow("a bidi override in a telephone number")
            << QStringLiteral("tel:+7\u202Egnp.exe\u202C700") << tel << tel << tel << false;
        const QString bom = QStringLiteral("steam://run/%EF%BB%BFfdp.exe%EF%BB%BF/harmless");
        QTest::newRow("a byte order mark") << QStringLiteral("steam://run/\uFEFFfdp.exe\uFEFF/harmless") << bom << bom << bom << true;
        const QString filler = QStringLiteral("steam://run/%E1%85%9Ffdp.exe%E3%85%A4/harmless");
        QTest::newRow("Hangul fillers") << QStringLiteral("steam://run/\u115Ffdp.exe\u3164/harmless") << filler << filler << filler << true;
        const QString invisible = QStringLiteral("steam:%E2%80%8Bb%E2%81%A6c%E2%80%8Fd");
        QTest::newRow("zero-width, isolate and direction marks")
            << QStringLiteral("steam:\u200Bb\u2066c\u200Fd") << invisible << invisible << invisible << true;
        const QString longAddress = "steam://run/" + QString(600, 'a') + "/end";
        QTest::newRow("a long address") << longAddress << longAddress << "steam://run/aaaa" << "aaaa/end" << true;
        // A long host too: it shows whole, where a plain cut in the middle would halve it.
        const QString host = "steam://" + QString(30, 'h');
        QTest::newRow("a long address with a long host") << host + "/" + QString(600, 'a') + "/end" << host + "/" + QString(600, 'a') + "/end"
                                                         << host << "a/end" << true;
    }

    // Wherever the app shows an address, it shows the one handed over: invisible
    // characters written as their escapes, a long one shortened in the middle only.
    void addressesShownAsHandedOver()
    {
        QFETCH(QString, to);
        QFETCH(QString, opened);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(bool, question);
        FakeOpener opener;
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        const QString page = reachPath(to, "link");
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        auto showsIt = [&](const QString &text) {
            return head == tail ? text == opened
                                : text.startsWith(head) && text.endsWith(tail) && text.contains(QChar(0x2026))
                                      && text.size() < opened.size();
        };
        // The link with the keyboard's focus, its first stop, shows in the chip; Enter follows it.
        QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), reachPage);
        app.browser()->forceActiveFocus();
        QTest::keyClick(app.window(), Qt::Key_Tab);
        QQuickItem *chip = itemNamed(app.window()->contentItem(), "linkChip");
        QVERIFY(chip);
        QTRY_VERIFY(chip->isVisible());
        QVERIFY2(showsIt(visibleTexts(chip).value(0)), qPrintable(visibleTexts(chip).value(0)));
        QTest::keyClick(app.window(), Qt::Key_Return);
        if (question) {
            QTRY_VERIFY(asks(app));
            QQuickItem *shown = itemNamed(app.window()->contentItem(), "linkQuestionAddress");
            QVERIFY(shown);
            QVERIFY2(showsIt(shown->property("text").toString()), qPrintable(shown->property("text").toString()));
            QQuickItem *button = buttonWithText(app.window()->contentItem(), "Ашу");
            QVERIFY(button);
            QTest::mouseClick(app.window(), Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        }
        QTRY_COMPARE(opener.opened(), QStringList{opened});
    }

    void otherPrograms_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("how");
        // The reader's answer to the question, or empty where none may come up.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("unknown scheme clicked, opened") << "steam://run/1" << "link" << "Ашу" << QStringList{"steam://run/1"};
        QTest::newRow("unknown scheme clicked, refused") << "steam://run/1" << "link" << "Бас тарту" << QStringList();
        QTest::newRow("unknown scheme clicked, Esc") << "ms-settings:" << "link" << "Esc" << QStringList();
        QTest::newRow("unknown scheme clicked, Enter") << "foo:bar" << "link" << "Enter" << QStringList();
        QTest::newRow("unknown scheme by script on a click") << "foo:bar" << "script" << "Ашу" << QStringList{"foo:bar"};
        QTest::newRow("one click, five navigations") << "foo:bar" << "many" << "Бас тарту" << QStringList();
        // The answer is a tap on the app's question, not on the page: the page going to
        // another site within 5 s of it has no tap to go on.
        QTest::newRow("another site after the answer") << "foo:bar" << "later" << "Бас тарту" << QStringList();
        // The engine never asks about another program's address without the reader's
        // gesture; these check the engine (the app's own click rule: tst_othersites).
        QTest::newRow("unknown scheme without a click (the engine's gesture)") << "steam://run/1" << "unasked" << "" << QStringList();
        QTest::newRow("mailto: without a click (the engine's gesture)") << "mailto:info@quorvel.kz" << "unasked" << "" << QStringList();
        QTest::newRow("unknown scheme by redirect") << "steam://run/1" << "redirect" << "" << QStringList();
        QTest::newRow("mailto: by redirect") << "mailto:info@quorvel.kz" << "redirect" << "" << QStringList();
        QTest::newRow("mailto: clicked") << "mailto:info@quorvel.kz" << "link" << "" << QStringList{"mailto:info@quorvel.kz"};
        QTest::newRow("tel: clicked") << "tel:+77272123456" << "link" << "" << QStringList{"tel:+77272123456"};
        QTest::newRow("sms: clicked five times over") << "sms:+7701123456" << "many" << "" << QStringList{"sms:+77011234560"};
        QTest::newRow("mailto: as a new window") << "mailto:info@quorvel.kz" << "window" << "" << QStringList{"mailto:info@quorvel.kz"};
        QTest::newRow("unknown scheme as a new window") << "steam://run/1" << "window" << "Ашу" << QStringList{"steam://run/1"};
        QTest::newRow("javascript: as a new window") << "javascript:void(0)" << "window" << "" << QStringList();
    }

    void otherPrograms()
    {
        QFETCH(QString, to);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(QStringList, opened);
        FakeOpener opener;
        AppRunner app;
        tryToReach(app, to, how);
        if (how == "unasked")
            QTRY_VERIFY(server->requests().contains("/report?sent"));
        if (how == "many")
            QTRY_VERIFY(server->requests().contains("/report?all-sent"));

        if (!answer.isEmpty()) {
            QTRY_VERIFY(asks(app));
            QVERIFY(visibleTexts(app.window()->contentItem()).contains(how == "many" ? to + "0" : to));
            // The dialog's surface, at the window's middle, over the dimmed page.
            const QPoint inDialog(app.window()->width() / 2 - 170, app.window()->height() / 2);
            QTRY_VERIFY(picture::near(app.grab().pixelColor(inDialog), dialogSurface, 2));
            app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/external-link.png"));
            QVERIFY(hasDialogNamed(app.window()->contentItem(), question));
            // Asked, and nothing opened before the reader answers.
            QTest::qWait(settleMs);
            QCOMPARE(opener.opened(), QStringList());
            if (answer == "Esc" || answer == "Enter") {
                QTest::keyClick(app.window(), answer == "Esc" ? Qt::Key_Escape : Qt::Key_Return);
            } else {
                QQuickItem *button = buttonWithText(app.window()->contentItem(), answer);
                QVERIFY(button);
                const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
                QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
            }
            QTRY_VERIFY(!asks(app));
        }
        if (how == "later")
            QTRY_VERIFY_WITH_TIMEOUT(server->requests().contains("/report?later-sent"), 10000);
        // Whatever the engine still does with the page's navigations: no second question.
        QTest::qWait(settleMs);
        QVERIFY(!asks(app));
        QTRY_COMPARE(opener.opened(), opened);
        keepsPage(app, to, how);
    }
};

QUORVEL_APP_TEST_MAIN(LinksTest)
#include "tst_links.moc"
