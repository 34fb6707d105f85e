#pragma once

#include "backendregistration.h"

#include <QGuiApplication>
#include <QPoint>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainScreenState;

// One running app, built from the same QML as the executable, driven by synthesized input.
class AppRunner
{
public:
    AppRunner();
    ~AppRunner();

    QQuickWindow *window() const { return m_window; }
    MainScreenState *state() const;

    // Points inside the app's furniture, in window coordinates.
    QPoint tabPoint(int index) const;
    QPoint bodyCentre() const;

    void tapTab(int index);
    void pressBack();
    // The window's picture, grabbed after the next frame.
    QImage grab() const;

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// A test's main: a private data directory, the backend registered before the
// application object exists, and an app that outlives its closed window.
#define QUORVEL_APP_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char *argv[])                                                          \
    {                                                                                         \
        QTemporaryDir home;                                                                   \
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());                             \
        qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());                           \
        registerBrowserBackends();                                                            \
        QGuiApplication app(argc, argv);                                                      \
        app.setQuitOnLastWindowClosed(false);                                                 \
        TestClass test;                                                                       \
        return QTest::qExec(&test, argc, argv);                                               \
    }
