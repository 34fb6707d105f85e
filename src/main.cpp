#include "appidentity.h"
#include "appwindows.h"
#include "backendregistration.h"
#include "keptdata.h"
#include "pagememory.h"
#include "phoneshell.h"
#include "readerhome.h"
#include "rendererchoice.h"
#include "siteinfo.h"
#include "shellkeyboard.h"
#include "singleinstance.h"
#include "startuptrace.h"
#include "terminationsignals.h"
#include "touchscreen.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(QuorvelPlugin)

namespace {
// What the launcher gave this launch to let its window take the focus.
QByteArray launchActivationToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}
}

int main(int argc, char *argv[])
{
    startupTrace::mark("main entered");
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        std::printf("quorvel %s\n", appIdentity::version);
        return 0;
    }
    // Answered before Qt's platform, which a terminal without a display would fail.
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: quorvel [--version | --help]\n");
        return 0;
    }
    // Before Qt and the engine read it.
    if (QByteArray why; !readerHome::settle(&why)) {
        std::fprintf(stderr, "quorvel: cannot start: %s\n", why.constData());
        return 1;
    }
    // X11's window class, which launchers match against the desktop entry's StartupWMClass;
    // Wayland's app id is the desktop file name set below.
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", appIdentity::id);
    registerBrowserBackends();
    startupTrace::mark("backend registered");
    phoneShell::tellQt();
    // Read before the application object, which takes these out of the environment.
    const QByteArray activationToken = launchActivationToken();

    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quorvel"));
    app.setApplicationDisplayName(SiteInfo::name());
    app.setApplicationVersion(QString::fromLatin1(appIdentity::version));
    app.setDesktopFileName(QString::fromLatin1(appIdentity::id));
    // After the application object, whose start runs the engine's set-up: that may ask Qt
    // for OpenGL.
    rendererChoice::apply();
    startupTrace::mark("application object made");

    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    startupTrace::mark("single instance decided");
    if (instance.foundRunningApp()) {
        if (instance.handOver(activationToken))
            return 0;
        qWarning("quorvel is already running with this data folder but did not take the request; this run keeps the browser's data in memory");
    }
    if (!instance.holdsDataFolder())
        KeptData::keepNoData();
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, &bringAppWindowForward);

    // A session manager's end of session arrives as Qt's quit, which takes the same path.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, &leaveApp);

    std::optional<ShellKeyboard> shellKeyboard;
    if (phoneShell::running() == phoneShell::Shell::Phosh)
        shellKeyboard.emplace();

    // Before the engine starts, which reads its switches once.
    touchScreen::tellEngine();
    pageMemory::tellEngine();
    QQmlApplicationEngine engine;
    startupTrace::mark("QML engine made");
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    loadAppWindow(engine);
    startupTrace::mark("main file loaded");
    startupTrace::watch(engine);

    const int status = app.exec();
    destroyQmlBrowsers(engine);
    return status;
}
