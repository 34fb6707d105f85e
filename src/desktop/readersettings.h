#pragma once

#include "ownfiles.h"

#include <QSettings>
#include <QStandardPaths>

// What the app keeps of its own across runs (the zoom, the window), in its config folder.
inline QSettings readerSettings()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/quorvel.conf");
    // QSettings reads through a link and writes through it into the file it names, and waits
    // on a fifo; a link at its lock file holds its writes up. None of those is the app's:
    // each goes before every use. A folder with contents in the file's place is left
    // alone, and the settings then are not kept.
    ownFiles::clearStray(path);
    ownFiles::clearStray(path + QStringLiteral(".lock"));
    return QSettings(path, QSettings::IniFormat);
}
