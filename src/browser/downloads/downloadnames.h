#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

// The name a site suggests for a download, made safe to save in the reader's download
// folder: its last path component only, no leading dot, no control characters or
// direction overrides, cut to maxBytes of UTF-8 with its extension kept. An empty name
// is made from the address; a name without an extension gets the one of its MIME type.
QString safeDownloadName(const QString &suggested, const QUrl &address, const QString &mimeType = {},
                         int maxBytes = 255);

// The name for a PDF of a page: its title made safe by the same rules (its slashes kept as
// dashes, for a title is no path), with ".pdf"; the address's host for a title with nothing left.
QString pdfName(const QString &title, const QUrl &address, int maxBytes = 255);

// A path in folder under which no file exists yet: "issue.zip", then "issue (1).zip", ...
QString freeDownloadPath(const QDir &folder, const QString &name, int maxBytes = 255);
