/*
 * Opens the app's page menu on different parts of a fixture page and checks its entries, their
 * enabled state and what choosing them does. A target name picks both the point to click and the
 * history to build up first, and openMenu() leaves the menu showing for the test to inspect.
 * choose() then finds an entry by its visible text and clicks it, so it must follow openMenu().
 * Results are read from the clipboard, the download folder, the browser's address or the server's
 * request counts.
 */
#include "apprunner.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "pagetexts.h"

#include <QClipboard>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

namespace {
// The two background colours tell the pages apart in a grabbed picture, which shows when a page is
// really painted and not merely loaded.
const QColor menuPage{"#e8f0d8"};
const QColor secondPage{"#ffe0c0"};

// Where each kind of target lies on the menu fixture page, in window coordinates.
QPoint targetPoint(const QString &target)
{
    // The offsets below count from the top of the page, so the link, for example, lies at window
    // height 56 + 60 = 116 and the image at 236.
    const int top = 56; // under the title bar
    if (target == "link")
        return {60, top + 60};
    if (target == "image")
        return {60, top + 180};
    if (target == "selection")
        return {40, top + 270};
    if (target == "field")
        return {60, top + 330};
    // The targets "plain", "history" and "future" all end here, at (300, 656), on an empty part of
    // the page.
    return {300, top + 600};
}
}

// The app's own page menu, in Kazakh, against the real browser.
class PageMenuTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    // Brings the page into the state the target asks for, then right-clicks it and waits until
    // menu items exist. "history" ends on /second with /menu behind it; "future" goes one step
    // further and returns to /menu with /second ahead.
    static void openMenu(AppRunner &app, const QString &target)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/menu");
        QTRY_VERIFY(app.showsLoaded("/menu"));
        app.clickPage(targetPoint("plain"), menuPage);
        if (target == "history" || target == "future") { // a link followed by a tap: history behind
            QTest::mouseClick(app.window(), Qt::LeftButton, {}, targetPoint("link"));
            QTRY_VERIFY(app.showsLoaded("/second"));
            // The history state is waited for separately from the load, because the steps that
            // follow depend on it.
            QTRY_VERIFY(app.browser()->property("canGoBack").toBool());
            // Input reaches a page once its first frame is on screen.
            QTRY_COMPARE(app.grab().pixelColor(targetPoint(target)), secondPage);
        }
        if (target == "future") { // and back again: history ahead
            app.pressBack();
            QTRY_VERIFY(app.showsLoaded("/menu"));
            // Same wait as above, now for the first page's colour: a right click sent while
            // /second is still painted could miss the page meant to get it.
            QTRY_COMPARE(app.grab().pixelColor(targetPoint(target)), menuPage);
        }
        // The selection must exist before the right click, since the menu's entries depend on what
        // lies under the pointer at that moment.
        if (target == "selection") // a double click selects the word
            QTest::mouseDClick(app.window(), Qt::LeftButton, {}, targetPoint(target));
        QTest::mouseClick(app.window(), Qt::RightButton, {}, targetPoint(target));
        QTRY_VERIFY(!menuItems(app.window()->contentItem()).isEmpty());
    }

    static void choose(AppRunner &app, const QString &text)
    {
        // Items move while the menu opens; a click then can land on a neighbour.
        QObject *menu = menuItems(app.window()->contentItem()).constFirst()->property("menu").value<QObject *>();
        // The menu is reached through its first item, so the list must not be empty here;
        // openMenu() has waited for that.
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // The items are fetched again once the menu is fully open, so the click uses their final
        // positions.
        for (QQuickItem *item : menuItems(app.window()->contentItem())) {
            if (item->property("text").toString() == text) {
                QTest::mouseClick(app.window(), Qt::LeftButton, {},
                                  item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
                // Stops at the first match; running through the whole list without one ends in the
                // failure below.
                return;
            }
        }
        QFAIL(qPrintable("no menu item " + text));
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void itemsForWhatWasClicked_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("items");
        // The common entries close each menu, after those for the target. A link therefore expects
        // 2 + 5 = 7 entries and a field 4 + 5 = 9, and their order counts because whole lists are
        // compared.
        const QStringList always{"Артқа", "Алға", "Қайта жүктеу", "Бет сілтемесін көшіру", "PDF ретінде сақтау"};
        QTest::newRow("a link") << "link" << QStringList{"Сілтемені ашу", "Сілтемені көшіру"} + always;
        QTest::newRow("an image") << "image" << QStringList{"Суретті сақтау", "Сурет сілтемесін көшіру"} + always;
        QTest::newRow("a selection") << "selection" << QStringList{"Көшіру"} + always;
        QTest::newRow("a field") << "field" << QStringList{"Қию", "Көшіру", "Қою", "Барлығын белгілеу"} + always;
        QTest::newRow("the plain page") << "plain" << always;
        QTest::newRow("a page with history behind it") << "history" << always;
        QTest::newRow("a page with history ahead") << "future" << always;
    }

    void itemsForWhatWasClicked()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, items);
        AppRunner app;
        openMenu(app, target);
        QTRY_COMPARE(texts(menuItems(app.window()->contentItem())), items);
        QTest::qWait(300); // the menu's opening transition
        // Saving a picture doesn't create missing folders, so the folder is made first.
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/page-menu-%1.png").arg(target));
        // Back and forward only where there is history that way: the start page lies behind
        // every page here, and only a step back puts a page ahead.
        for (QQuickItem *item : menuItems(app.window()->contentItem())) {
            // Forward is listed even with nothing ahead, so its enabled state is what tells the
            // cases apart: off for "plain", on for "future".
            const QString text = item->property("text").toString();
            if (text == "Артқа")
                QVERIFY(item->isEnabled());
            else if (text == "Алға")
                QCOMPARE(item->isEnabled(), target == "future");
            else
                QVERIFY(item->isEnabled());
        }
    }

    void keysOpenItAtTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void keysOpenItAtTheFocus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/menu");
        QTRY_VERIFY(app.showsLoaded("/menu"));
        // Leaves the pointer on the empty part of the page, away from the link. A menu built for
        // the pointer's place would then lack the link entries expected below.
        app.clickPage(targetPoint("plain"), menuPage);
        QTest::keyClick(app.window(), Qt::Key_Tab); // the link is the page's first stop
        // The focus moves inside the page, with no signal here to wait on, so the menu key is held
        // back briefly.
        QTest::qWait(200);
        QTest::keyClick(app.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The first two entries are enough to show that the menu belongs to the focused link.
        QTRY_COMPARE(texts(menuItems(app.window()->contentItem())).mid(0, 2),
                     QStringList({"Сілтемені ашу", "Сілтемені көшіру"}));
        // At the link, not at the pointer.
        QQuickItem *first = menuItems(app.window()->contentItem()).constFirst();
        const QPointF at = first->mapToScene(QPointF(0, 0));
        // The menu's top must lie above the image, at height 236. The link is at 116 and the
        // pointer at 656, so a menu at the pointer would fail.
        QVERIFY2(at.y() < targetPoint("image").y(), qPrintable(QString::number(at.y())));
    }

    void actions_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("item");
        QTest::newRow("copy link") << "link" << "Сілтемені көшіру";
        QTest::newRow("open link") << "link" << "Сілтемені ашу";
        QTest::newRow("copy page address") << "plain" << "Бет сілтемесін көшіру";
        QTest::newRow("save image") << "image" << "Суретті сақтау";
        QTest::newRow("back") << "history" << "Артқа";
        QTest::newRow("forward") << "future" << "Алға";
        QTest::newRow("save as PDF") << "plain" << "PDF ретінде сақтау";
        QTest::newRow("reload") << "plain" << "Қайта жүктеу";
    }

    void actions()
    {
        QFETCH(QString, target);
        QFETCH(QString, item);
        // Downloads and clipboard outlast a test, unlike the app and the server. Without clearing
        // them, a file or address left by an earlier row could satisfy this one, or a second
        // picture.png could get in the way of the exact file list.
        downloadFolder().removeRecursively();
        QGuiApplication::clipboard()->clear();
        AppRunner app;
        openMenu(app, target);
        choose(app, item);
        // Each action is judged by its own effect. Saving as PDF gets 15 seconds, beyond the usual
        // five of the waiting macros. The last branch is reload, where two requests for /menu are
        // expected: the one made by openMenu() and the reload itself.
        if (item == "Сілтемені көшіру")
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), AppRunner::fixtureAddress("/second").toString());
        else if (item == "Бет сілтемесін көшіру")
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), AppRunner::fixtureAddress("/menu").toString());
        else if (item == "Сілтемені ашу")
            QTRY_VERIFY(app.showsLoaded("/second"));
        else if (item == "Суретті сақтау")
            QTRY_COMPARE(savedFiles(), QStringList{"picture.png"});
        else if (item == "Артқа")
            QTRY_VERIFY2(app.showsLoaded("/menu"), qPrintable(app.browser()->property("url").toString()));
        else if (item == "Алға")
            QTRY_VERIFY2(app.showsLoaded("/second"), qPrintable(app.browser()->property("url").toString()));
        else if (item == "PDF ретінде сақтау")
            QTRY_COMPARE_WITH_TIMEOUT(savedFiles(), QStringList{"menu.pdf"}, 15000);
        else
            QTRY_COMPARE(server->count("/menu"), 2);
        // Whatever was chosen, the menu must also have gone away.
        QTRY_VERIFY(menuItems(app.window()->contentItem()).isEmpty());
    }
};

QUORVEL_APP_TEST_MAIN(PageMenuTest)
#include "tst_pagemenu.moc"
