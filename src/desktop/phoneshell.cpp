#include "phoneshell.h"

#include <QByteArrayList>
#include <QtGlobal>

bool phoneShell::isRunning()
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    return desktops.contains("phosh")
           || (desktops.contains("kde") && qgetenv("PLASMA_PLATFORM").toLower().startsWith("phone"));
}

void phoneShell::tellQt()
{
    if (!isRunning())
        return;
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    // The shell has its own keyboard; Qt's would open as a window of its own there, and go.
    if (qgetenv("QT_IM_MODULE") == "qtvirtualkeyboard")
        qunsetenv("QT_IM_MODULE");
}
