#include "offlinecopies.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString indexName = QStringLiteral("index.json");

QUrl withoutFragment(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveFragment);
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
    const qsizetype listed = load();
    removeStrayFiles();
    if (m_copies.size() != listed)
        saveIndex();
}

qsizetype OfflineCopies::load()
{
    QFile index(m_folder.filePath(indexName));
    if (!index.open(QIODevice::ReadOnly))
        return 0;
    // A corrupt index is an empty one: the copies it named are then removed as strays.
    const QJsonArray entries = QJsonDocument::fromJson(index.readAll()).object().value(QLatin1String("copies")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        Copy copy{QUrl(entry.value(QLatin1String("address")).toString()), entry.value(QLatin1String("file")).toString(),
                  qint64(entry.value(QLatin1String("size")).toDouble()),
                  QDateTime::fromString(entry.value(QLatin1String("savedAt")).toString(), Qt::ISODate)};
        // A file of another size than the one kept was cut off or changed: not a copy.
        if (copy.address.isValid() && copy.file == fileNameFor(copy.address) && copy.savedAt.isValid()
            && QFileInfo(m_folder.filePath(copy.file)).size() == copy.size)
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
                               {QLatin1String("savedAt"), copy.savedAt.toString(Qt::ISODate)}};
    QSaveFile index(m_folder.filePath(indexName));
    return index.open(QIODevice::WriteOnly)
        && index.write(QJsonDocument(QJsonObject{{QLatin1String("copies"), entries}}).toJson(QJsonDocument::Compact)) >= 0
        && index.commit();
}

void OfflineCopies::removeStrayFiles()
{
    QStringList named{indexName};
    for (const Copy &copy : m_copies)
        named << copy.file;
    const QStringList files = m_folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (!named.contains(file))
            m_folder.remove(file);
    }
}

bool OfflineCopies::keep(const QUrl &address, const QByteArray &document)
{
    const QString file = fileNameFor(address);
    if (document.isEmpty() || document.size() > m_maxBytes || !m_folder.mkpath(QStringLiteral(".")))
        return false;
    // Written beside its place and renamed over it: a crash leaves the older copy whole.
    QSaveFile copy(m_folder.filePath(file));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(document) != document.size() || !copy.commit())
        return false;
    m_copies.removeIf([&](const Copy &kept) { return kept.file == file; });
    m_copies << Copy{withoutFragment(address), file, document.size(), QDateTime::currentDateTime()};

    // The oldest go first; the index is written before their files go.
    QStringList dropped;
    while (m_copies.size() > m_maxPages || bytes() > m_maxBytes)
        dropped << m_copies.takeFirst().file;
    const bool saved = saveIndex();
    for (const QString &old : std::as_const(dropped))
        m_folder.remove(old);
    return saved;
}

OfflineCopies::Copy OfflineCopies::find(const QUrl &address) const
{
    const QUrl wanted = withoutFragment(address);
    for (const Copy &copy : m_copies) {
        if (copy.address == wanted && QFileInfo(m_folder.filePath(copy.file)).size() == copy.size)
            return {copy.address, m_folder.filePath(copy.file), copy.size, copy.savedAt};
    }
    return {};
}

qint64 OfflineCopies::bytes() const
{
    qint64 total = 0;
    for (const Copy &copy : m_copies)
        total += copy.size;
    return total;
}
