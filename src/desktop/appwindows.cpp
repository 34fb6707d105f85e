/*
 * Works on the QML engine's objects and the application's top-level windows to load the interface,
 * close or raise its windows, and delete its web views, keeping no state between calls.
 */
#include "appwindows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QWindow>

void loadAppWindow(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quorvel/app/QuorvelApp.qml")));
}

void leaveApp()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->close();
    QCoreApplication::quit();
}

void bringAppWindowForward(const QByteArray &activationToken)
{
    // Qt's Wayland platform takes the token from here when the window asks for activation.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // A window that is hidden but not minimised stays hidden, as show() below would open it.
        if (!window->isVisible() && !(window->windowStates() & Qt::WindowMinimized))
            continue;
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    }
}

void destroyQmlBrowsers(const QQmlApplicationEngine &engine)
{
    // Deleting one view also deletes any nested inside it; the QPointer then turns null, and
    // deleting null does nothing.
    QList<QPointer<QQuickItem>> browsers;
    const QList<QObject *> roots = engine.rootObjects();
    for (QObject *root : roots) {
        const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
        for (QQuickItem *item : items) {
            // Matched by class name, which also takes in types derived from it.
            if (item->inherits("QQuickWebEngineView"))
                browsers << item;
        }
    }
    qDeleteAll(browsers);
}
