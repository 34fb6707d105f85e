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
    if (isRunning() && qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
