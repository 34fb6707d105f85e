#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

// The app's own files in its folders, handled so that nothing planted there is followed:
// a symbolic link, a device, a fifo or a socket where a file of the app's belongs is
// removed (the link itself, never what it names), and a file is only ever read from a
// regular file and written by replacing it whole.
namespace ownFiles {

// Makes path free for a file of the app's: anything there but a regular file is removed.
// A folder is removed only when empty; one with contents is left alone and the place is
// unusable (false): deleting a tree on a guess could cost the reader files.
bool clearStray(const QString &path);

// Removes what is at path: a file, a link (not what it names), a device; a folder only when empty.
void discard(const QString &path);

// The size of the regular file at path, -1 for anything else (a link to a file too).
qint64 fileSize(const QString &path);

// The bytes of the regular file at path, opened without following a link; nullopt for
// anything else, or a file longer than maxBytes.
std::optional<QByteArray> read(const QString &path, qint64 maxBytes);

// Writes bytes into a new file beside path and renames it over path, which replaces
// whatever was there (a link itself, not its target); fails over a folder. Returns once
// the file and its name are on the disk (both synced): a crash or a power cut then
// leaves the new file, and before that the old one.
bool replace(const QString &path, const QByteArray &bytes);

// The folder at path, made when missing. A link to a folder is followed: a reader may keep
// the app's folders on another disk. Any other link, a device or a fifo in its place is
// removed (the link itself); a file there leaves the folder unusable (false).
bool ownFolder(const QString &path);

// Removes from folder what the app made there and no longer keeps: each entry whose name
// isOwn accepts, unless it is a regular file named in keep (a folder only when empty).
// Everything else is someone else's and stays.
void removeOwnStrays(const QDir &folder, bool (*isOwn)(const QString &name), const QStringList &keep = {});

}
