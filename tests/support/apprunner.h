#pragma once

#include "backendregistration.h"
#include "pagememory.h"
#include "rendererchoice.h"
#include "touchscreen.h"

#include <QGuiApplication>
#include <QImage>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineLoadingInfo>

#include <atomic>
#include <functional>
#include <memory>

class MainScreenState;

// The address whose page the browser last showed as loaded, by its own reports: a load that
// ended with the page shown (loaded, or the site's own page for an HTTP error). A load asked
// of the browser, or begun by the page, clears it until that load ends.
class LoadRecord : public QObject
{
    Q_OBJECT

public:
    LoadRecord() { clock.start(); }

    QUrl shown;
    // On clock: when the latest load started, and when it ended (-1 while under way).
    QElapsedTimer clock;
    qint64 startedAt = -1;
    qint64 endedAt = -1;

public slots:
    void asked() { shown.clear(); }
    void loadingChanged(const QWebEngineLoadingInfo &info);
};

// One running app, built from the same QML as the executable, driven by synthesized input.
class AppRunner
{
public:
    AppRunner();
    ~AppRunner();

    QQuickWindow *window() const { return m_window; }
    MainScreenState *state() const;
    QQuickItem *browser() const;

    // The fixture server's address for a path and query, at the start address's host.
    static QUrl fixtureAddress(const QString &pathAndQuery);
    // Whether the browser shows that very address of the fixture server, its load ended
    // with the page shown (see LoadRecord) and none under way since.
    bool showsLoaded(const QString &pathAndQuery) const;
    // How long ago the latest load began, and how long it lasted (-1 while under way), in ms.
    qint64 sinceLoadStarted() const { return m_loads.clock.elapsed() - m_loads.startedAt; }
    qint64 lastLoadLasted() const { return m_loads.endedAt < 0 ? -1 : m_loads.endedAt - m_loads.startedAt; }
    // How long ago the window's first frame was shown, in ms; -1 before it.
    qint64 sinceFirstFrame() const
    {
        const qint64 at = m_firstFrameAt.load();
        return at < 0 ? -1 : m_loads.clock.elapsed() - at;
    }
    // How long after the first frame the window first showed what shows() looks for,
    // grabbed every few ms for up to timeoutMs; -1 if it never did.
    qint64 drawnAfterFirstFrame(const std::function<bool(const QImage &)> &shows, int timeoutMs) const;
    // Loads a fixture page the way the app loads its start page.
    void load(const QString &pathAndQuery);
    // A real click on the page, once its first frame (of the given colour at that
    // point) is on screen: Chromium routes input only then, and only a real click
    // carries the user gesture that history entries and full screen need.
    void clickPage(QPoint point, const QColor &pageColour);

    // Points inside the app's furniture, in window coordinates.
    QPoint tabPoint(int index) const;
    QPoint titlePoint() const;
    QPoint bodyCentre() const;

    // Kills the page's renderer process, as a crash would, and waits until the browser knows.
    void killRenderer();

    void tapTab(int index);
    void pressBack();
    // The window's picture, grabbed after the next frame.
    QImage grab() const;

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    LoadRecord m_loads;
    std::atomic<qint64> m_firstFrameAt{-1};
};

// A test's main: a private home, deep in a temporary tree, with its own data, cache, config and download folders,
// the backend registered and the machine's renderer chosen before the application object exists, and an app that
// outlives its closed window.
#define QUORVEL_APP_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char *argv[])                                                          \
    {                                                                                         \
        QTemporaryDir home;                                                                   \
        /* Two levels down: a path that climbs out of the home still lands in the tree. */  \
        QDir().mkpath(home.filePath("home/reader"));                                          \
        qputenv("HOME", home.filePath("home/reader").toUtf8());                               \
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());                             \
        qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());                           \
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());                         \
        /* A fake camera, so camera requests get as far as asking permission. */              \
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");          \
        registerBrowserBackends();                                                            \
        QGuiApplication app(argc, argv);                                                      \
        rendererChoice::apply();                                                              \
        app.setQuitOnLastWindowClosed(false);                                                 \
        TestClass test;                                                                       \
        /* After the test object, which may bring a touch screen of its own. */                \
        touchScreen::tellEngine();                                                            \
        pageMemory::tellEngine();                                                             \
        return QTest::qExec(&test, argc, argv);                                               \
    }
