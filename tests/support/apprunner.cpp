/*
 * Runs the app's window inside the test process and drives it with synthesized mouse and key
 * events. The constructor loads the QML, ties m_loads to the controller's requests and the
 * browser's load reports, then waits for the window to become active. A request clears the
 * recorded address and a finished load fills it, which showsLoaded() then compares with the
 * browser's own state. Load times and the first frame's time are read off the one clock in
 * m_loads, so they can be compared.
 */
#include "apprunner.h"

#include "desktop/appwindows.h"
#include "mainscreenstate.h"
#include "siteinfo.h"
#include "webenginecontroller.h"

#include <QTest>

#include <csignal>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuorvelPlugin)

AppRunner::AppRunner() : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    loadAppWindow(*m_engine);
    // With no root object m_window stays null and both blocks below are skipped; a test has to
    // check window() before it drives the app.
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    // Before any event runs: no report of the start page's load is missed.
    if (auto *controller = m_window ? qobject_cast<WebEngineController *>(state()->webViewController()) : nullptr) {
        for (auto asked : {&WebEngineController::goBackRequested, &WebEngineController::goForwardRequested,
                           &WebEngineController::reloadRequested})
            QObject::connect(controller, asked, &m_loads, &LoadRecord::asked);
        QObject::connect(controller, &WebEngineController::loadRequested, &m_loads, &LoadRecord::asked);
        // Connected by name, so the signatures are matched at run time: a mismatch gives a warning
        // and a record that is never filled, not a build error.
        QObject::connect(controller->browser(), SIGNAL(loadingChanged(QWebEngineLoadingInfo)), &m_loads,
                         SLOT(loadingChanged(QWebEngineLoadingInfo)));
    }
    if (m_window) {
        // Stamped on the render thread, as the frame is shown.
        QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [this] {
            // Only the first frame finds -1 and stores its time; later exchanges fail and change
            // just this local. The member is atomic because the render thread writes what the
            // test's thread reads.
            qint64 none = -1;
            m_firstFrameAt.compare_exchange_strong(none, m_loads.clock.elapsed());
        }, Qt::DirectConnection);
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("The app's window did not become active");
    }
}

AppRunner::~AppRunner()
{
    // As the app's main ends.
    destroyQmlBrowsers(*m_engine);
    m_engine.reset();
    // Let the browser's teardown finish before the next app starts.
    QTest::qWait(50);
}

MainScreenState *AppRunner::state() const
{
    return m_window ? m_window->findChild<MainScreenState *>() : nullptr;
}

QQuickItem *AppRunner::browser() const
{
    return state()->webViewController()->browser();
}

QUrl AppRunner::fixtureAddress(const QString &pathAndQuery)
{
    // On the start address's server: the loopback one, or the far end of an emulated link.
    const QUrl start = SiteInfo::startAddress();
    return QUrl(start.scheme() + QStringLiteral("://") + start.authority() + pathAndQuery);
}

void LoadRecord::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        startedAt = clock.elapsed();
        endedAt = -1;
    } else {
        endedAt = clock.elapsed();
    }
    // An answer of 404 is reported as a failed load in the HTTP status domain, yet the site's page
    // is shown, so its address counts. A refused connection has another domain and leaves shown
    // empty.
    const bool siteAnswer = info.status() == QWebEngineLoadingInfo::LoadFailedStatus
                            && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400;
    shown = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus || siteAnswer ? info.url() : QUrl();
}

bool AppRunner::showsLoaded(const QString &pathAndQuery) const
{
    const QUrl address = fixtureAddress(pathAndQuery);
    return m_loads.shown == address && browser()->property("url").toUrl() == address
           && !browser()->property("loading").toBool();
}

void AppRunner::load(const QString &pathAndQuery)
{
    state()->webViewController()->loadRequest({fixtureAddress(pathAndQuery)});
}

void AppRunner::clickPage(QPoint point, const QColor &pageColour)
{
    // If the colour never comes, the macro leaves the function here and no click is sent.
    QTRY_COMPARE(grab().pixelColor(point), pageColour);
    QTest::mouseMove(m_window, point);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, point);
}

QPoint AppRunner::titlePoint() const
{
    return QPoint(m_window->width() / 2, 28);
}

QPoint AppRunner::tabPoint(int index) const
{
    // The middle of one of two equal halves: in a window 420 wide, index 0 gives x = 105 and index
    // 1 gives 315.
    return QPoint(m_window->width() * (1 + 2 * index) / 4, m_window->height() - 28);
}

QPoint AppRunner::bodyCentre() const
{
    return QPoint(m_window->width() / 2, m_window->height() / 2);
}

void AppRunner::killRenderer()
{
    // A pid of 0 must not reach kill(), which would signal the test's own process group.
    QTRY_VERIFY(browser()->property("renderProcessPid").toLongLong() > 0);
    const qint64 pid = browser()->property("renderProcessPid").toLongLong();
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_VERIFY(browser()->property("renderProcessPid").toLongLong() != pid);
}

void AppRunner::tapTab(int index)
{
    QTest::mouseClick(m_window, Qt::LeftButton, {}, tabPoint(index));
}

void AppRunner::pressBack()
{
    QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
}

qint64 AppRunner::drawnAfterFirstFrame(const std::function<bool(const QImage &)> &shows, int timeoutMs) const
{
    // The timeout counts from this call but the result from the first frame, so the result may be
    // larger than timeoutMs.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QTest::qWait(5);
        if (shows(grab()))
            return sinceFirstFrame();
    }
    return -1;
}

QImage AppRunner::grab() const
{
    // The software renderer's grab does not say its scale; the OpenGL one does.
    QImage image = m_window->grabWindow();
    image.setDevicePixelRatio(m_window->effectiveDevicePixelRatio());
    return image;
}
