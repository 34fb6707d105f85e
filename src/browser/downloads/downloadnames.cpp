#include "downloadnames.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {
constexpr int longestExtension = 16;

bool isUnsafe(QChar c)
{
    switch (c.unicode()) {
    case '/':
    case '\\':
    case 0x061C: // Arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
        return true;
    default:
        break;
    }
    // Embeddings and overrides (U+202A to U+202E), isolates (U+2066 to U+2069).
    if ((c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069))
        return true;
    return c.category() == QChar::Other_Control;
}

QString cleaned(QString name)
{
    // Only the last path component, whichever separator the site used.
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf(isUnsafe);
    name = name.trimmed();
    // Nothing lands as a hidden file.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name.trimmed();
}

// Cuts the name's stem, never its extension, until base + suffix + extension fits.
QString fitted(const QString &name, const QString &suffix, int maxBytes)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && name.size() - dot <= longestExtension;
    QString stem = hasExtension ? name.left(dot) : name;
    const QString tail = suffix + (hasExtension ? name.mid(dot) : QString());
    while (!stem.isEmpty() && (stem + tail).toUtf8().size() > maxBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + tail;
}
}

QString safeDownloadName(const QString &suggested, const QUrl &address, const QString &mimeType, int maxBytes)
{
    QString name = cleaned(suggested);
    if (name.isEmpty())
        name = cleaned(address.fileName());
    if (name.isEmpty())
        name = cleaned(address.host());
    if (name.isEmpty())
        name = QStringLiteral("download");
    // So the desktop knows what opens it.
    const QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    if (!name.contains(QLatin1Char('.')) && !suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return fitted(name, QString(), maxBytes);
}

QString pdfName(const QString &title, const QUrl &address, int maxBytes)
{
    const QString extension = QStringLiteral(".pdf");
    QString fromTitle = title;
    fromTitle.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (fromTitle.endsWith(extension, Qt::CaseInsensitive))
        fromTitle.chop(extension.size());
    for (const QString &stem : {fromTitle, address.host(), QStringLiteral("page")}) {
        const QString name = safeDownloadName(stem + extension, address, {}, maxBytes);
        if (name.size() > extension.size() && name.endsWith(extension))
            return name;
    }
    return QStringLiteral("page") + extension;
}

QString freeDownloadPath(const QDir &folder, const QString &name, int maxBytes)
{
    // A dangling link is taken too: writing through it would land elsewhere.
    const auto taken = [&](const QString &candidate) {
        const QFileInfo file(folder.filePath(candidate));
        return file.exists() || file.isSymLink();
    };
    QString candidate = name;
    for (int n = 1; taken(candidate); ++n)
        candidate = fitted(name, QStringLiteral(" (%1)").arg(n), maxBytes);
    return folder.filePath(candidate);
}
