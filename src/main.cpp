#include "backendregistration.h"
#include "siteinfo.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuorvelPlugin)

int main(int argc, char *argv[])
{
    registerBrowserBackends();

    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quorvel"));
    app.setApplicationDisplayName(SiteInfo::name());
    app.setDesktopFileName(QStringLiteral("quorvel"));

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quorvel/QuorvelApp.qml")));
    return app.exec();
}
