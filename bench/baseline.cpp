// The least program that shows a page with the same engine: one window holding one
// Qt WebEngine view that loads the address given on the command line. With
// QUORVEL_TRACE_STARTUP=1 it prints the app's start-up marks that it has too.
#include "startuptrace.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    startupTrace::mark("main entered");
    QtWebEngineQuick::initialize();
    startupTrace::mark("backend registered");
    QGuiApplication app(argc, argv);
    startupTrace::mark("application object made");
    QQmlApplicationEngine engine;
    startupTrace::mark("QML engine made");
    engine.setInitialProperties({{"address", QUrl(app.arguments().value(1))}});
    engine.loadData(R"(
        import QtQuick
        import QtWebEngine
        Window {
            required property url address
            width: 420; height: 860; visible: true
            WebEngineView { anchors.fill: parent; url: address }
        })");
    startupTrace::mark("main file loaded");
    startupTrace::watch(engine);
    return app.exec();
}
