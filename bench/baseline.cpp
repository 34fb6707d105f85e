// The least program that shows a page with the same engine: one window holding one
// Qt WebEngine view that loads the address given on the command line.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{"address", QUrl(app.arguments().value(1))}});
    engine.loadData(R"(
        import QtQuick
        import QtWebEngine
        Window {
            required property url address
            width: 420; height: 860; visible: true
            WebEngineView { anchors.fill: parent; url: address }
        })");
    return app.exec();
}
