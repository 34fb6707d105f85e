#pragma once

#include <QSettings>
#include <QStandardPaths>

// What the app keeps of its own across runs (the zoom, the window), in its config folder.
inline QSettings readerSettings()
{
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/quorvel.conf"),
                     QSettings::IniFormat);
}
