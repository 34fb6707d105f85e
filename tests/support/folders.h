#pragma once

#include <QDir>
#include <QStandardPaths>

// Where the app under test keeps its pages and saves downloads, in the test's own home.
inline QDir offlineFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/offline"));
}

inline QDir downloadFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

// The files in the download folder, hidden ones too, by name.
inline QStringList savedFiles()
{
    return downloadFolder().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
