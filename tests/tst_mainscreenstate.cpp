/*
 * Runs the main screen's state against a fake browser that writes each request it gets as one line
 * of text, so a test checks behaviour by comparing string lists. The fake backend passes its list
 * to the controllers it creates, and the fixture installs that backend before it builds and starts
 * the state. A back action can be held open: the controller's "can go back" future stays
 * unfinished until the test answers it or makes it fail. The zoom steps and the key table are
 * checked by direct calls, without the fake.
 */
#include "browser/browserbackend.h"
#include "browser/futures.h"
#include "browser/zoomsteps.h"
#include "desktop/readersettings.h"
#include "mainscreenstate.h"
#include "siteinfo.h"

#include <QPromise>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

// Records every request in order; "can go back" stays pending until the test answers.
class FakeController : public BrowserController
{
public:
    // The list belongs to the caller and must outlive the controller. The "create" line lets
    // startUp check that exactly one controller was made, and before any request.
    explicit FakeController(QStringList *log) : m_log(log) { *m_log << "create"; }

    QFuture<void> setJavaScriptMode(JavaScriptMode mode) override
    {
        *m_log << (mode == JavaScriptMode::Unrestricted ? "javascript unrestricted" : "javascript disabled");
        return readyFuture();
    }
    // Headers and body are logged by size only. A plain load of the start page gives "load GET
    // <address> headers:0 body:0", the text that startLoad() builds, so the two formats must
    // change together.
    QFuture<void> loadRequest(const LoadRequest &request) override
    {
        *m_log << QStringLiteral("load %1 %2 headers:%3 body:%4")
                      .arg(QString::fromLatin1(request.method), request.url.toString())
                      .arg(request.headers.size())
                      .arg(request.body.size());
        return readyFuture();
    }
    // Each question replaces the promise of the one before, so answer() and fail() settle the
    // latest question only.
    QFuture<bool> canGoBack() override
    {
        *m_log << "canGoBack";
        pendingAnswer = std::make_unique<QPromise<bool>>();
        pendingAnswer->start();
        return pendingAnswer->future();
    }
    QFuture<void> goBack() override
    {
        *m_log << "goBack";
        return readyFuture();
    }
    QFuture<void> goForward() override
    {
        *m_log << "goForward";
        return readyFuture();
    }
    QFuture<void> reload() override
    {
        *m_log << "reload";
        return readyFuture();
    }
    // The number is written in its short form, 1.0 as "zoom 1" and 1.25 as "zoom 1.25"; the
    // expected lists rely on that.
    QFuture<void> setZoomFactor(double factor) override
    {
        *m_log << QStringLiteral("zoom %1").arg(factor);
        return readyFuture();
    }
    QFuture<void> saveAsPdf() override
    {
        *m_log << "saveAsPdf";
        return readyFuture();
    }
    // The fake has no item, downloads, offline store or finder behind it. A test that leads the
    // state to use one of these needs an object here first.
    QQuickItem *browser() const override { return nullptr; }
    bool isFullScreen() const override { return fullScreen; }
    Downloads *downloads() const override { return nullptr; }
    OfflineReading *offline() const override { return nullptr; }
    PageFinder *finder() const override { return nullptr; }
    // The flag drops at once, so a second back action would find the page out of full screen.
    void exitFullScreen() override
    {
        *m_log << "exitFullScreen";
        fullScreen = false;
    }

    // Needs a canGoBack() call first, as there is no promise before it. The result goes in before
    // finish(), since a finished future takes no more results.
    void answer(bool canGoBack)
    {
        pendingAnswer->addResult(canGoBack);
        pendingAnswer->finish();
    }
    // The exception is stored in the future and thrown again where its result is read. Like
    // answer(), it needs a question already asked.
    void fail()
    {
        pendingAnswer->setException(BrowserError("failed", "no answer"));
        pendingAnswer->finish();
    }

    // Null until the first question, which is how backActionLeaves() tells that one was asked. It
    // stays set after the answer.
    std::unique_ptr<QPromise<bool>> pendingAnswer;
    bool fullScreen = false;

private:
    QStringList *m_log;
};

class FakeBackend : public BrowserBackend
{
public:
    explicit FakeBackend(QStringList *log) : m_log(log) {}
    std::unique_ptr<BrowserController> createController(QQmlEngine *) override
    {
        return std::make_unique<FakeController>(m_log);
    }

private:
    QStringList *m_log;
};

// The log is declared before the state, so it is destroyed after it and the controller's pointer
// stays valid. Qt Test runs init() before each data row, so rows share neither log nor state.
class MainScreenStateTest : public QObject
{
    Q_OBJECT

private:
    QStringList log;
    std::unique_ptr<MainScreenState> state;

    // The cast is unchecked. It holds because init() installs a FakeBackend before the state is
    // built.
    FakeController *controller() const { return static_cast<FakeController *>(state->webViewController()); }
    static QString startLoad()
    {
        return QStringLiteral("load GET %1 headers:0 body:0").arg(SiteInfo::startAddress().toString());
    }
    // Runs one back action and reports whether the app was left.
    bool backActionLeaves(const std::function<void()> &whileAsked = {})
    {
        // The spy is attached before the action, so a leave signalled during the call itself is
        // counted too.
        QSignalSpy leave(state.get(), &MainScreenState::leaveRequested);
        state->backAction();
        // With no question asked, as on the second tab, the callback is skipped; answer() would
        // have no promise to fill.
        if (controller()->pendingAnswer && whileAsked)
            whileAsked();
        // Lets the event loop run so that what follows the answer can arrive. A false result
        // therefore means "not left within 20 ms".
        QTest::qWait(20);
        // Exactly one signal counts as leaving, so a doubled one fails the rows that expect to
        // leave.
        return leave.count() == 1;
    }

private slots:
    void init()
    {
        log.clear();
        readerSettings().clear(); // each row starts at the page's own size
        // Set anew for every row, because startUp and withoutBackendTheScreenStillWorks put
        // something else in its place.
        browserFacility::setCurrent(std::make_unique<FakeBackend>(&log));
        state = std::make_unique<MainScreenState>();
        state->initState(nullptr);
        log.clear(); // the start-up requests, checked by startUp
    }

    // Uses a state and a list of its own, since init() has already cleared the start-up lines from
    // the shared log. The order matters: script mode and zoom are set before the first page is
    // requested.
    void startUp()
    {
        QStringList fresh;
        browserFacility::setCurrent(std::make_unique<FakeBackend>(&fresh));
        MainScreenState started;
        QSignalSpy assigned(&started, &MainScreenState::webViewControllerChanged);
        started.initState(nullptr);
        QCOMPARE(fresh, QStringList({"create", "javascript unrestricted", "zoom 1", startLoad()}));
        QCOMPARE(started.selectedIndex(), 0);
        QVERIFY(started.webViewController());
        QCOMPARE(assigned.count(), 1);
    }

    // Only a tap on the first tab while it is already current loads the start page. In {1, 0, 0}
    // the first tap leaves, the second returns with the page kept, and the third reloads: one
    // load.
    void taps_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("loads");
        QTest::addColumn<int>("selected");
        QTest::newRow("first current, first tapped: reload") << QList<int>{0} << 1 << 0;
        QTest::newRow("first tapped twice: two reloads") << QList<int>{0, 0} << 2 << 0;
        QTest::newRow("first current, second tapped") << QList<int>{1} << 0 << 1;
        QTest::newRow("second current, second tapped") << QList<int>{1, 1} << 0 << 1;
        QTest::newRow("second current, first tapped: page kept") << QList<int>{1, 0} << 0 << 0;
        QTest::newRow("returned to first, first tapped: reload") << QList<int>{1, 0, 0} << 1 << 0;
    }

    void taps()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, loads);
        QFETCH(int, selected);
        for (int index : taps)
            state->_onItemTapped(index);
        QCOMPARE(log.count(startLoad()), loads);
        // The total equals the number of start page loads, so no other request slipped in.
        QCOMPARE(log.size(), loads);
        QCOMPARE(state->selectedIndex(), selected);
    }

    void back_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("leaves");
        // The answer given here is never used, because the second tab leaves without a question.
        QTest::newRow("second tab: leaves without asking") << 1 << true << QStringList() << true;
        QTest::newRow("first tab with history: steps back") << 0 << true << QStringList{"canGoBack", "goBack"} << false;
        QTest::newRow("first tab without history: leaves") << 0 << false << QStringList{"canGoBack"} << true;
    }

    void back()
    {
        QFETCH(int, tab);
        QFETCH(bool, canGoBack);
        QFETCH(QStringList, requests);
        QFETCH(bool, leaves);
        // Tab 0 is already current, and tapping it would add a load line to the log.
        if (tab != 0)
            state->_onItemTapped(tab);
        QCOMPARE(backActionLeaves([&] { controller()->answer(canGoBack); }), leaves);
        QCOMPARE(log, requests);
        QCOMPARE(state->selectedIndex(), tab);
    }

    // The tab changes while the question is open. The answer still applies to the browser, and the
    // contact tab stays selected.
    void answerAfterSwitchingTabsStillStepsBack()
    {
        const bool leaves = backActionLeaves([&] {
            state->_onItemTapped(1);
            controller()->answer(true);
        });
        QVERIFY(!leaves);
        QCOMPARE(log, QStringList({"canGoBack", "goBack"}));
        QCOMPARE(state->selectedIndex(), 1);
    }

    // The failure is looked at twice: first in the future itself, which must carry the exception,
    // then through backAction(), which must neither leave nor step back. Hence two questions in
    // the log and no "goBack".
    void failingQuestionDropsTheBackAction()
    {
        QFuture<bool> willPop = state->_onWillPop();
        controller()->fail();
        QTest::qWait(20);
        QVERIFY(willPop.isFinished());
        QVERIFY_THROWS_EXCEPTION(BrowserError, willPop.result());

        QVERIFY(!backActionLeaves([&] { controller()->fail(); }));
        QCOMPARE(log, QStringList({"canGoBack", "canGoBack"}));
    }

    // The log holds no "canGoBack": leaving full screen uses up the action before history is asked
    // about.
    void fullScreenTakesTheBackActionFirst()
    {
        controller()->fullScreen = true;
        QVERIFY(!backActionLeaves());
        QCOMPARE(log, QStringList({"exitFullScreen"}));
    }

    void readerKeys_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<ReaderKeys::Action>>("actions");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("signalled");
        using A = ReaderKeys::Action;
        QTest::newRow("reload") << 0 << QList<A>{A::Reload} << QStringList{"reload"} << QStringList();
        QTest::newRow("forward") << 0 << QList<A>{A::Forward} << QStringList{"goForward"} << QStringList();
        // Starting from 1, two steps up give 1.1 and 1.25, then three down give 1.1, 1 and 0.9.
        // Every step sends its own request.
        QTest::newRow("zoom steps") << 0 << QList<A>{A::ZoomIn, A::ZoomIn, A::ZoomOut, A::ZoomOut, A::ZoomOut}
                                    << QStringList{"zoom 1.1", "zoom 1.25", "zoom 1.1", "zoom 1", "zoom 0.9"}
                                    << QStringList();
        QTest::newRow("zoom reset") << 0 << QList<A>{A::ZoomIn, A::ZoomReset} << QStringList{"zoom 1.1", "zoom 1"}
                                    << QStringList();
        QTest::newRow("quit") << 0 << QList<A>{A::Quit} << QStringList() << QStringList{"leave"};
        QTest::newRow("window full screen") << 0 << QList<A>{A::ToggleFullScreen} << QStringList()
                                            << QStringList{"full screen"};
        QTest::newRow("save as PDF") << 0 << QList<A>{A::SaveAsPdf} << QStringList{"saveAsPdf"} << QStringList();
        QTest::newRow("contact page: browser keys do nothing")
            << 1 << QList<A>{A::Reload, A::Forward, A::ZoomIn, A::ZoomOut, A::ZoomReset, A::SaveAsPdf} << QStringList()
            << QStringList();
        QTest::newRow("contact page: quit and full screen work")
            << 1 << QList<A>{A::ToggleFullScreen, A::Quit} << QStringList() << QStringList{"full screen", "leave"};
    }

    void readerKeys()
    {
        QFETCH(int, tab);
        QFETCH(QList<ReaderKeys::Action>, actions);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, signalled);
        QStringList seen;
        connect(state.get(), &MainScreenState::leaveRequested, this, [&] { seen << "leave"; });
        connect(state.get(), &MainScreenState::windowFullScreenToggleRequested, this, [&] { seen << "full screen"; });
        state->_onItemTapped(tab);
        // Removes the reload that tapping tab 0 has just caused, leaving only what the keys ask
        // for.
        log.clear();
        for (ReaderKeys::Action action : actions)
            state->readerAction(action);
        QCOMPARE(log, requests);
        QCOMPARE(seen, signalled);
    }

    // At the ends, 5 and 0.25, a further step returns the same value. A factor between steps moves
    // to the neighbour in the given direction: 1.3 goes up to 1.5 or down to 1.25.
    void zoomStaysAtItsEnds()
    {
        QCOMPARE(zoomSteps::next(5, true), 5.0);
        QCOMPARE(zoomSteps::next(0.25, false), 0.25);
        QCOMPARE(zoomSteps::next(1.3, true), 1.5);
        QCOMPARE(zoomSteps::next(1.3, false), 1.25);
    }

    void keysAndWhatTheyAskFor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("action"); // -1: none
        using A = ReaderKeys::Action;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << int(A::Reload);
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << int(A::Reload);
        QTest::newRow("Alt+Right") << int(Qt::Key_Right) << int(Qt::AltModifier) << int(A::Forward);
        QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << int(A::ZoomIn);
        // Shift and the keypad flag are accepted with plus, whereas an extra modifier on F3, R or
        // F5 in the rows below makes the key mean nothing.
        QTest::newRow("Ctrl++ (with shift)") << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                             << int(A::ZoomIn);
        QTest::newRow("Ctrl++ (keypad)") << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                         << int(A::ZoomIn);
        QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << int(A::ZoomOut);
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << int(A::ZoomReset);
        QTest::newRow("F11") << int(Qt::Key_F11) << 0 << int(A::ToggleFullScreen);
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << int(A::Quit);
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << int(A::Find);
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << int(A::FindNext);
        QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << int(A::FindPrevious);
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << int(A::SaveAsPdf);
        QTest::newRow("Ctrl+Shift+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
        QTest::newRow("F alone") << int(Qt::Key_F) << 0 << -1;
        QTest::newRow("R alone") << int(Qt::Key_R) << 0 << -1;
        QTest::newRow("Right alone") << int(Qt::Key_Right) << 0 << -1;
        QTest::newRow("Ctrl+Alt+R") << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::AltModifier) << -1;
        QTest::newRow("Alt+F5") << int(Qt::Key_F5) << int(Qt::AltModifier) << -1;
    }

    void keysAndWhatTheyAskFor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, action);
        // Left unset, so it is read only when actionFor() reports a match.
        ReaderKeys::Action found;
        const bool any = ReaderKeys::actionFor(key, Qt::KeyboardModifiers(modifiers), &found);
        QCOMPARE(any, action >= 0);
        if (any)
            QCOMPARE(int(found), action);
    }

    // Without a controller, taps still switch tabs, and the back action on the first tab allows
    // leaving at once, as there is no history to ask about.
    void withoutBackendTheScreenStillWorks()
    {
        browserFacility::setCurrent(nullptr);
        MainScreenState bare;
        bare.initState(nullptr);
        QVERIFY(!bare.webViewController());
        bare._onItemTapped(0);
        bare._onItemTapped(1);
        QCOMPARE(bare.selectedIndex(), 1);
        bare._onItemTapped(0);
        QFuture<bool> willPop = bare._onWillPop();
        // Checked before the result is read, because result() would block on an unfinished future.
        QVERIFY(willPop.isFinished());
        QVERIFY(willPop.result());
    }
};

// The zoom is kept in a config folder of the test's own.
int main(int argc, char *argv[])
{
    // Declared first so that the folder is removed last, after the test and the application object
    // are gone.
    QTemporaryDir home;
    // Must be set before the settings are first opened, or init() would clear the settings of
    // whoever runs the test.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QCoreApplication app(argc, argv);
    MainScreenStateTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainscreenstate.moc"
