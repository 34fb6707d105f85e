#include "offlinecopies.h"

#include "ownfiles.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
const QString indexName = QStringLiteral("index.json");
// Some thirty entries of an address and a date each.
constexpr qint64 longestIndex = 1024 * 1024;

QUrl withoutFragment(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveFragment);
}

QByteArray checksumOf(const QByteArray &document)
{
    return QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex();
}

QString fileNameFor(const QUrl &address)
{
    const QByteArray key = withoutFragment(address).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32))
        + QStringLiteral(".html");
}
}

OfflineCopies::OfflineCopies(const QString &folder, int maxPages, qint64 maxBytes)
    : m_folder(folder), m_maxPages(maxPages), m_maxBytes(maxBytes)
{
    // A link in the folder's place would have the copies written, and strays removed, where it points.
    ownFiles::ownFolder(folder);
    const qsizetype listed = load();
    removeStrayFiles();
    if (m_copies.size() != listed)
        saveIndex();
}

qsizetype OfflineCopies::load()
{
    const std::optional<QByteArray> index = ownFiles::read(m_folder.filePath(indexName), longestIndex);
    if (!index)
        return 0;
    // A corrupt index is an empty one: the copies it named are then removed as strays.
    const QJsonArray entries = QJsonDocument::fromJson(*index).object().value(QLatin1String("copies")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        Copy copy{QUrl(entry.value(QLatin1String("address")).toString()), entry.value(QLatin1String("file")).toString(),
                  qint64(entry.value(QLatin1String("size")).toDouble()),
                  QDateTime::fromString(entry.value(QLatin1String("savedAt")).toString(), Qt::ISODate),
                  entry.value(QLatin1String("sha256")).toString().toLatin1()};
        // A file of another size than the one kept was cut off or changed, and anything
        // but a regular file was never written by the app: not a copy. The bytes
        // themselves are checked when the copy is shown, not at every start.
        if (copy.address.isValid() && copy.file == fileNameFor(copy.address) && copy.savedAt.isValid()
            && copy.sha256.size() == 64 && ownFiles::fileSize(m_folder.filePath(copy.file)) == copy.size)
            m_copies << copy;
    }
    return entries.size();
}

bool OfflineCopies::saveIndex() const
{
    QJsonArray entries;
    for (const Copy &copy : m_copies)
        entries << QJsonObject{{QLatin1String("address"), copy.address.toString()},
                               {QLatin1String("file"), copy.file},
                               {QLatin1String("size"), double(copy.size)},
                               {QLatin1String("savedAt"), copy.savedAt.toString(Qt::ISODate)},
                               {QLatin1String("sha256"), QString::fromLatin1(copy.sha256)}};
    return ownFiles::replace(m_folder.filePath(indexName),
                             QJsonDocument(QJsonObject{{QLatin1String("copies"), entries}}).toJson(QJsonDocument::Compact));
}

void OfflineCopies::removeStrayFiles()
{
    QStringList named{indexName};
    for (const Copy &copy : m_copies)
        named << copy.file;
    ownFiles::removeStrays(m_folder, named);
}

bool OfflineCopies::keep(const QUrl &address, const QByteArray &document)
{
    const QString file = fileNameFor(address);
    if (document.isEmpty() || document.size() > m_maxBytes || !ownFiles::ownFolder(m_folder.path()))
        return false;
    // Written beside its place and renamed over it: a crash leaves the older copy whole,
    // and a link planted in its place is replaced, never written through.
    if (!ownFiles::replace(m_folder.filePath(file), document))
        return false;
    m_copies.removeIf([&](const Copy &kept) { return kept.file == file; });
    m_copies << Copy{withoutFragment(address), file, document.size(), QDateTime::currentDateTime(), checksumOf(document)};

    // The oldest go first; the index is written before their files go.
    QStringList dropped;
    while (m_copies.size() > m_maxPages || bytes() > m_maxBytes)
        dropped << m_copies.takeFirst().file;
    const bool saved = saveIndex();
    for (const QString &old : std::as_const(dropped))
        m_folder.remove(old);
    return saved;
}

OfflineCopies::Copy OfflineCopies::find(const QUrl &address)
{
    const QUrl wanted = withoutFragment(address);
    const auto kept = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy &copy) { return copy.address == wanted; });
    if (kept == m_copies.end())
        return {};
    // Read once, without following a link, and checked: what is shown is what was kept.
    const QString path = m_folder.filePath(kept->file);
    const std::optional<QByteArray> document = ownFiles::read(path, m_maxBytes);
    if (document && document->size() == kept->size && checksumOf(*document) == kept->sha256)
        return {kept->address, path, kept->size, kept->savedAt, kept->sha256, *document};
    m_copies.erase(kept);
    saveIndex();
    ownFiles::discard(path);
    return {};
}

qint64 OfflineCopies::bytes() const
{
    qint64 total = 0;
    for (const Copy &copy : m_copies)
        total += copy.size;
    return total;
}
