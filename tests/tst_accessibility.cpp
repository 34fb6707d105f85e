/*
 * Runs the app on a named screen and checks its accessibility tree: that nodes with a given role
 * and name are there, that unnamed ones have a role and are not screen-sized, and that the tab
 * list marks the current tab. In the tests with rows, prepare() comes before the AppRunner is
 * made, because it keeps a copy or takes the server away; show() then drives the running app to
 * the screen and waits for it. init() gives each row a new server and an empty offline folder, and
 * both helpers count on that.
 */
#include "apprunner.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "offlinereading.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {
// The app's own nodes: the page's content is the engine's, read over AT-SPI by the
// screen_reader test (walked in process, Qt 6.8's engine crashes on a copy's view).
QList<QAccessibleInterface *> nodesUnder(QAccessibleInterface *node)
{
    // Parents come before their children, and the starting node itself is left out. A node of the
    // page's content is still listed by its parent; only what lies below it is skipped.
    QList<QAccessibleInterface *> nodes;
    if (node->role() == QAccessible::Client || node->role() == QAccessible::WebDocument)
        return nodes;
    for (int i = 0; i < node->childCount(); ++i) {
        // An interface may give no child for an index within its count, so null is passed over.
        if (QAccessibleInterface *child = node->child(i))
            nodes << child << nodesUnder(child);
    }
    return nodes;
}

QString describe(QAccessibleInterface *node)
{
    // Both values go into one arg() call, so a "%1" or "%2" inside a node's name is not taken for
    // a place marker.
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())),
             node->text(QAccessible::Name));
}
}

// What assistive technology finds in the app's own furniture and pages, read through the
// same interfaces the platform's bridge reads.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private:
    // Restarted by init() before each row; prepare() resets it when a screen needs the site to be
    // out of reach.
    std::unique_ptr<FixtureServer> server;

    static QList<QAccessibleInterface *> nodes(AppRunner &app)
    {
        // Reads the tree anew on each call: items come and go with the screen, so a list is used
        // at once and not kept across a wait. The window's own node is not in it, as nodesUnder()
        // leaves out its root.
        return nodesUnder(QAccessible::queryAccessibleInterface(app.window()));
    }

    static bool hasNode(AppRunner &app, QAccessible::Role role, const QString &name)
    {
        const QList<QAccessibleInterface *> all = nodes(app);
        // The whole name has to be equal and the role with it; show() polls this to learn that a
        // bar or menu has opened.
        return std::any_of(all.begin(), all.end(), [&](QAccessibleInterface *node) {
            return node->role() == role && node->text(QAccessible::Name) == name;
        });
    }

    static QStringList described(AppRunner &app)
    {
        // The text of a failed check: one line per node, in tree order, so that a missing or
        // renamed node can be looked up in what was there.
        QStringList all;
        for (QAccessibleInterface *node : nodes(app))
            all << describe(node);
        return all;
    }

    // The app on the screen a row names: the first tab, the contact page, the offline
    // page, or a kept copy.
    void show(AppRunner &app, const QString &screen)
    {
        if (screen == "contact page") {
            // The start page is waited for first, so the tab is tapped in an app that has finished
            // starting.
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.tapTab(1);
        } else if (screen == "find bar") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
            // The key press returns before the bar need be there, so its node is waited for. The
            // same goes for the page menu below.
            QTRY_VERIFY2(hasNode(app, QAccessible::ToolBar, "Беттен іздеу"), qPrintable(described(app).join('\n')));
        } else if (screen == "page menu") {
            QTRY_VERIFY(app.showsLoaded("/amp"));
            app.load("/menu");
            QTRY_VERIFY(app.showsLoaded("/menu"));
            const QPoint plain(300, 656); // below the menu fixture's targets
            app.clickPage(plain, QColor("#e8f0d8"));
            QTest::mouseClick(app.window(), Qt::RightButton, {}, plain);
            QTRY_VERIFY2(hasNode(app, QAccessible::PopupMenu, "Бет мәзірі"), qPrintable(described(app).join('\n')));
        } else if (screen == "offline page" || screen == "kept copy") {
            // Both screens come from a start without a server. Which one appears depends on
            // prepare(): with the folder still empty it is NoCopy, with the copy its reader kept
            // it is KeptCopy.
            const auto wanted = screen == "offline page" ? OfflineReading::Mode::NoCopy : OfflineReading::Mode::KeptCopy;
            QTRY_COMPARE(app.state()->webViewController()->offline()->mode(), wanted);
        } else {
            // Every other name ends here, so a misspelt screen in a row is tested as the first
            // tab.
            QTRY_VERIFY(app.showsLoaded("/amp"));
        }
    }

    void prepare(const QString &screen)
    {
        // The copy can only be made while the server is up, so this comes before the reset below.
        // The reader is gone at the end of the block, before the test starts its own app.
        if (screen == "kept copy") {
            AppRunner reader; // reads the start page, so its copy is kept
            QTRY_VERIFY(reader.showsLoaded("/amp"));
            // Exactly one .html file is the sign that the copy has been written; it holds because
            // init() emptied the folder.
            QTRY_COMPARE(offlineFolder().entryList({"*.html"}, QDir::Files).size(), 1);
        }
        if (screen == "offline page" || screen == "kept copy")
            server.reset();
    }

private slots:
    // Turns accessibility on in this process, where no assistive technology is there to ask for
    // it.
    void initTestCase() { QAccessible::setActive(true); }
    void init()
    {
        // A row before this one may have reset the server, and a copy it left would turn the
        // "offline page" screen into a kept copy.
        QVERIFY(restartFixtureServer(server));
        offlineFolder().removeRecursively();
    }

    void rolesAndNames_data()
    {
        // The screen has to be a name that show() and prepare() compare with, letter for letter.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        const QString first = "first tab", contact = "contact page";
        QTest::newRow("title bar") << first << QAccessible::Heading << "quorvel.kz";
        QTest::newRow("tab list") << first << QAccessible::PageTabList << "Бөлімдер";
        QTest::newRow("first tab") << first << QAccessible::PageTab << "Басты бет";
        QTest::newRow("second tab") << first << QAccessible::PageTab << "Байланыс";
        QTest::newRow("address heading") << contact << QAccessible::Heading << "Редакция мекенжайы:";
        QTest::newRow("address") << contact << QAccessible::StaticText << "050000, Алматы қаласы, Абай көшесі, 10/2.";
        QTest::newRow("telephone heading") << contact << QAccessible::Heading << "Байланыс телефоны:";
        QTest::newRow("telephone") << contact << QAccessible::Link << "8 (7272) 12-34-56";
        QTest::newRow("e-mail") << contact << QAccessible::Link << "info@quorvel.kz";
        QTest::newRow("advertising heading") << contact << QAccessible::Heading << "Жарнама бөлімі:";
        QTest::newRow("advertising telephone") << contact << QAccessible::Link << "8 701 123 45 67";
        QTest::newRow("advertising e-mail") << contact << QAccessible::Link << "ads@quorvel.kz";
        QTest::newRow("find bar") << "find bar" << QAccessible::ToolBar << "Беттен іздеу";
        // The field has the same name as its bar, so only the role tells the two apart.
        QTest::newRow("find field") << "find bar" << QAccessible::EditableText << "Беттен іздеу";
        QTest::newRow("previous match") << "find bar" << QAccessible::Button << "Алдыңғы";
        QTest::newRow("next match") << "find bar" << QAccessible::Button << "Келесі";
        QTest::newRow("find bar's close") << "find bar" << QAccessible::Button << "Жабу";
        QTest::newRow("page menu item") << "page menu" << QAccessible::MenuItem << "Қайта жүктеу";
        QTest::newRow("offline heading") << "offline page" << QAccessible::Heading << "Интернет байланысы жоқ";
        QTest::newRow("offline text") << "offline page" << QAccessible::StaticText << "Байланыс қалпына келгенде бет өзі жаңарады.";
        QTest::newRow("retry button") << "offline page" << QAccessible::Button << "Қайталау";
        // The banner ends in a date and time that differ from run to run, so this name is a
        // pattern: "05.03 14:07" would fit its digits.
        QTest::newRow("kept-copy banner") << "kept copy" << QAccessible::StaticText
                                          << "^Интернет байланысы жоқ · сақталған нұсқа, \\d\\d\\.\\d\\d \\d\\d:\\d\\d$";
    }

    void rolesAndNames()
    {
        QFETCH(QString, screen);
        QFETCH(QAccessible::Role, role);
        // A plain name is escaped and anchored below: the brackets in "8 (7272) 12-34-56" are then
        // literal, and a longer name that merely contains it does not match.
        QFETCH(QString, name);
        prepare(screen);
        AppRunner app;
        show(app, screen);
        // A name that starts with ^ is a pattern.
        const QRegularExpression pattern(name.startsWith('^') ? name
                                                              : QRegularExpression::anchoredPattern(QRegularExpression::escape(name)));
        const auto found = [&] {
            // The tree is read again on each try, so a node that appears late is still found
            // within the wait.
            const QList<QAccessibleInterface *> all = nodes(app);
            return std::any_of(all.begin(), all.end(), [&](QAccessibleInterface *node) {
                return node->role() == role && pattern.match(node->text(QAccessible::Name)).hasMatch();
            });
        };
        QTRY_VERIFY2(found(), qPrintable(described(app).join('\n')));
    }

    // Every node is what it looks like: none is unnamed with no role, and none but the
    // window stands for the whole screen without a name. (The page's own document takes
    // its name from the page, once the engine has built it for a screen reader.)
    void noNamelessNodes_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *screen : {"first tab", "contact page", "offline page", "kept copy", "find bar", "page menu"})
            QTest::newRow(screen) << screen;
    }

    void noNamelessNodes()
    {
        QFETCH(QString, screen);
        prepare(screen);
        AppRunner app;
        show(app, screen);
        // The nodes are walked once below, with no retries, so the screen gets a little longer to
        // settle.
        QTest::qWait(300);
        const QRect window = QAccessible::queryAccessibleInterface(app.window())->rect();
        for (QAccessibleInterface *node : nodes(app)) {
            if (!node->text(QAccessible::Name).isEmpty() || node->role() == QAccessible::WebDocument)
                continue;
            QVERIFY2(node->role() != QAccessible::NoRole, qPrintable(describe(node)));
            // An unnamed node must stay under three quarters of the window's height: in a window
            // 800 high, 599 passes and 600 fails.
            QVERIFY2(node->rect().height() < window.height() * 3 / 4, qPrintable(describe(node)));
        }
    }

    // The tab list holds the two tabs; the current one is selected and checked.
    void tabsSayWhichIsCurrent()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // Starts on the first tab, goes to the second and comes back, so a tab must lose the mark
        // as well as gain it.
        for (int current : {0, 1, 0}) {
            app.tapTab(current);
            QAccessibleInterface *list = nullptr;
            for (QAccessibleInterface *node : nodes(app))
                list = node->role() == QAccessible::PageTabList ? node : list;
            QVERIFY(list);
            QCOMPARE(list->childCount(), 2);
            for (int tab = 0; tab < 2; ++tab) {
                QAccessibleInterface *item = list->child(tab);
                QCOMPARE(item->role(), QAccessible::PageTab);
                QCOMPARE(item->text(QAccessible::Name), tab == 0 ? "Басты бет" : "Байланыс");
                // The state's flags are bit-fields, made bool here to compare with tab == current.
                QCOMPARE(bool(item->state().selected), tab == current);
                QCOMPARE(bool(item->state().checked), tab == current);
            }
        }
    }
};

QUORVEL_APP_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
