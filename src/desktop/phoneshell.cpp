#include "phoneshell.h"

#include <QByteArrayList>
#include <QtGlobal>

phoneShell::Shell phoneShell::running()
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    if (desktops.contains("phosh"))
        return Shell::Phosh;
    if (desktops.contains("kde") && qgetenv("PLASMA_PLATFORM").toLower().startsWith("phone"))
        return Shell::PlasmaMobile;
    return Shell::None;
}

void phoneShell::tellQt()
{
    const Shell shell = running();
    if (shell == Shell::None)
        return;
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    // The shell has its own keyboard; Qt's would open as a window of its own there, and go.
    if (qgetenv("QT_IM_MODULE") == "qtvirtualkeyboard")
        qunsetenv("QT_IM_MODULE");
}
