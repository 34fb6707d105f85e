#include "apprunner.h"
#include "fieldreport.h"
#include "fixtureserver.h"
#include "pagetexts.h"
#include "picture.h"

#include <QDir>
#include <QInputMethod>
#include <QScreen>
#include <QInputMethodQueryEvent>
#include <QQuickItem>
#include <QUrlQuery>
#include <QTest>

namespace {
const QColor typingPage{"#d8f0d8"};
const QColor pageField{"#f08040"};

QRectF inWindow(QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}

// The top of the on-screen keyboard in the window, once it is shown.
qreal keyboardTop()
{
    const QInputMethod *keyboard = QGuiApplication::inputMethod();
    return keyboard->isVisible() && !keyboard->keyboardRectangle().isEmpty() ? keyboard->keyboardRectangle().top() : -1;
}

}

// The on-screen keyboard (Qt's virtual keyboard, QT_IM_MODULE=qtvirtualkeyboard) never
// covers what the reader types into: the page and the bars move above it. Run on a
// 360×720 display of its own, where the window fills the screen as on a phone.
class OnScreenKeyboardTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void initTestCase()
    {
        QCOMPARE(qgetenv("QT_IM_MODULE"), "qtvirtualkeyboard");
    }

    // The keyboard's window goes when the app is about to quit; a test never runs the
    // event loop to its end, and the window would outlive the display's connection.
    void cleanupTestCase() { QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"); }

    void pageFieldStaysAboveTheKeyboard()
    {
        AppRunner app;
        QCOMPARE(app.window()->size(), QSize(360, 720));
        app.load("/typing");
        QTRY_VERIFY(app.showsLoaded("/typing"));
        QTRY_VERIFY(lastFieldReport(*server).view > 0);
        const FieldReport before = lastFieldReport(*server);
        const qreal pageTop = inWindow(app.browser()).top();
        const QPoint fieldCentre(180, int(pageTop) + (before.top + before.bottom) / 2);

        app.clickPage(fieldCentre, pageField);
        QTRY_VERIFY_WITH_TIMEOUT(keyboardTop() > 0, 10000);
        const qreal top = keyboardTop();
        qInfo("keyboard: %s", qPrintable(QDebug::toString(QGuiApplication::inputMethod()->keyboardRectangle())));
        // Where the field was, the keyboard is now.
        QVERIFY(pageTop + before.bottom > top);

        // The page, as the page itself sees it: its view ends above the keyboard, and the
        // focused field lies inside that view.
        QTRY_VERIFY2_WITH_TIMEOUT(lastFieldReport(*server).focused && pageTop + lastFieldReport(*server).view <= top
                                      && lastFieldReport(*server).top >= 0
                                      && lastFieldReport(*server).bottom <= lastFieldReport(*server).view,
                                  qPrintable(server->reports().join(' ')), 10000);
        const FieldReport after = lastFieldReport(*server);
        QVERIFY(pageTop + after.bottom <= top);
        // And as drawn: the field's colour where the page says it is.
        QTRY_VERIFY(picture::near(app.grab().pixelColor(180, int(pageTop) + (after.top + after.bottom) / 2), pageField));

        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QUORVEL_SCREENSHOT_DIR "/keyboard-page-field.png");

        // The bottom bar stays in view, above the keyboard.
        QQuickItem *bottomBar = itemOfType(app.window()->contentItem(), "BottomNavigationBar");
        QVERIFY(inWindow(bottomBar).bottom() <= top);
        QVERIFY(inWindow(bottomBar).top() >= 0);

        // The keyboard gone, the page has its whole height back.
        app.clickPage(QPoint(180, int(pageTop) + 20), typingPage);
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lastFieldReport(*server).view, before.view, 10000);
        QCOMPARE(inWindow(bottomBar).bottom(), 720);
    }

    void findFieldIsASearchEntryAboveTheKeyboard()
    {
        AppRunner app;
        app.load("/typing");
        QTRY_VERIFY(app.showsLoaded("/typing"));
        QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
        QQuickItem *findBar = nullptr;
        QTRY_VERIFY((findBar = itemNamed(app.window()->contentItem(), "findBar")));
        QQuickItem *field = itemOfType(findBar, "QQuickTextField");
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // A reader's tap on the field.
        const QPoint centre = inWindow(field).center().toPoint();
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(keyboardTop() > 0, 10000);
        QVERIFY(inWindow(field).bottom() <= keyboardTop());
        QVERIFY(inWindow(findBar).bottom() <= keyboardTop());
        // The page drawn again at its new height, and the keyboard's own window drawn.
        QTRY_VERIFY(picture::near(app.grab().pixelColor(180, int(inWindow(findBar).bottom()) + 40), typingPage));
        // Without a window manager, the app's window, newer than the keyboard's, lies over it.
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->inherits("QtVirtualKeyboard::InputView"))
                window->raise();
        }
        QTest::qWait(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QUORVEL_SCREENSHOT_DIR "/keyboard-find-field.png");

        // What the keyboard asks of the field: no automatic capitals, no prediction
        // holding letters back, a search key for Enter.
        QInputMethodQueryEvent query(Qt::ImHints | Qt::ImEnterKeyType);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
        const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
        QVERIFY(hints & Qt::ImhNoAutoUppercase);
        QVERIFY(hints & Qt::ImhNoPredictiveText);
        QCOMPARE(query.value(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeySearch));
    }
};

QUORVEL_APP_TEST_MAIN(OnScreenKeyboardTest)
#include "tst_onscreenkeyboard.moc"
