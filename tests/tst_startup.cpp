/*
 * Exercises start-up with no working browser backend. The first test makes a registration fail and
 * reads the diagnostic through a message handler; the others run the whole app and look at its
 * window, its state and its visible texts. The failed registration must leave no backend behind,
 * because the later tests share the process and count on having none.
 */
#include "apprunner.h"
#include "mainscreenstate.h"
#include "pagetexts.h"
#include "siteinfo.h"

#include <QTest>

#include <stdexcept>

namespace {
QStringList messages;
// Qt takes a plain function as message handler, which can capture nothing, so the text goes to a
// list at namespace scope.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages << message;
}
}

// Start-up when the browser backend cannot be registered: one diagnostic line, and the
// app still starts with its furniture and contact page working.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void failedRegistrationPrintsOneLine_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("reason");
        // The reason is the exception's what() text. The 42 in the next row has no such text, so a
        // fixed phrase is expected for it.
        QTest::newRow("standard exception") << std::function<void()>([] { throw std::runtime_error("no GPU process"); })
                                            << "no GPU process";
        QTest::newRow("anything thrown") << std::function<void()>([] { throw 42; }) << "unknown error";
    }

    void failedRegistrationPrintsOneLine()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, reason);
        messages.clear();
        // Installed around the registration alone, so that the count of messages below covers
        // nothing else.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        registerBrowserBackend("broken-backend", [&]() -> std::unique_ptr<BrowserBackend> {
            // Throws in both rows. The return after it only satisfies the declared return type.
            fail();
            return nullptr;
        });
        qInstallMessageHandler(previous);

        QCOMPARE(messages.size(), 1);
        QVERIFY(!messages.first().contains('\n'));
        QVERIFY(messages.first().contains("broken-backend"));
        QVERIFY(messages.first().contains(reason));
        QVERIFY(messages.first().contains("may not work as expected"));
        QCOMPARE(browserFacility::current(), nullptr);
    }

    void appStartsWithoutBackend()
    {
        // Set before the app is built, so that a warning during construction fails the test too.
        QTest::failOnWarning(QRegularExpression(".*"));
        AppRunner app;
        QVERIFY(app.window());
        QCOMPARE(app.window()->title(), SiteInfo::name());
        QVERIFY(!app.state()->webViewController());
        QVERIFY(visibleTexts(app.window()->contentItem()).contains(SiteInfo::name()));

        app.tapTab(1);
        QCOMPARE(app.state()->selectedIndex(), 1);
        QVERIFY(visibleTexts(app.window()->contentItem()).contains("Редакция мекенжайы:"));
        app.tapTab(0);
        QCOMPARE(app.state()->selectedIndex(), 0);
        QVERIFY(!visibleTexts(app.window()->contentItem()).contains("Редакция мекенжайы:"));
    }

    void contactPageHoldsTheFixedLines()
    {
        AppRunner app;
        app.tapTab(1);
        const QStringList expected{
            "Редакция мекенжайы:", "050000, Алматы қаласы, Абай көшесі, 10/2.",
            "Байланыс телефоны:", "8 (7272) 12-34-56.", "E-mail: info@quorvel.kz",
            "Жарнама бөлімі:", "8 701 123 45 67", "E-mail: ads@quorvel.kz"};
        QStringList texts = visibleTexts(app.window()->contentItem());
        const qsizetype first = texts.indexOf(expected.first());
        // indexOf() gives -1 for a missing heading. From here on the lines must follow each other
        // without a gap, while other texts may stand before and after them.
        QVERIFY(first >= 0);
        QCOMPARE(texts.mid(first, expected.size()), expected);
    }

    void backOnContactTabLeaves()
    {
        AppRunner app;
        app.tapTab(1);
        app.pressBack();
        QTRY_VERIFY(!app.window()->isVisible());
    }
};

// No backend is registered here: that is the case under test.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Each test opens and closes a window of its own under this one application object, and
    // closing one must not make the application quit.
    app.setQuitOnLastWindowClosed(false);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
