#include "offlinecopies.h"

#include "ownfiles.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QPromise>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <utility>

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

// By address and contents: a newer copy never takes the older one's name, so the older
// stays whole until the index has stopped naming it.
QString fileNameFor(const QUrl &address, const QByteArray &checksum)
{
    const QByteArray key = withoutFragment(address).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32) + '-'
                               + checksum.left(32))
        + QStringLiteral(".html");
}

// The names the app gives its files here: the index, the copies (by address alone, as
// earlier versions named them, or by address and contents) and what is being written of either.
bool isOwnName(const QString &name)
{
    static const QRegularExpression own(
        QStringLiteral("^(index\\.json|[0-9a-f]{32}(-[0-9a-f]{32})?\\.html)(\\.[A-Za-z0-9]{6}\\.part)?$"));
    return own.match(name).hasMatch();
}

// The same address with its path's final slash added, or taken off; none for the bare host.
QUrl slashTwin(const QUrl &address)
{
    QString path = address.path();
    if (path.isEmpty() || path == QLatin1String("/"))
        return {};
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    else
        path += QLatin1Char('/');
    QUrl twin = address;
    twin.setPath(path);
    return twin;
}

QByteArray indexOf(const QList<OfflineCopies::Copy> &copies)
{
    QJsonArray entries;
    for (const OfflineCopies::Copy &copy : copies) {
        QJsonObject entry{{QLatin1String("address"), copy.address.toString()},
                          {QLatin1String("file"), copy.file},
                          {QLatin1String("size"), double(copy.size)},
                          {QLatin1String("savedAt"), copy.savedAt.toString(Qt::ISODate)},
                          {QLatin1String("sha256"), QString::fromLatin1(copy.sha256)}};
        if (!copy.askedAs.isEmpty()) {
            QJsonArray asked;
            for (const QUrl &address : copy.askedAs)
                asked << address.toString();
            entry.insert(QLatin1String("askedAs"), asked);
        }
        entries << entry;
    }
    return QJsonDocument(QJsonObject{{QLatin1String("copies"), entries}}).toJson(QJsonDocument::Compact);
}

qint64 bytesOf(const QList<OfflineCopies::Copy> &copies)
{
    qint64 total = 0;
    for (const OfflineCopies::Copy &copy : copies)
        total += copy.size;
    return total;
}
}

OfflineCopies::OfflineCopies(const QString &folder, int maxPages, qint64 maxBytes)
    : m_folder(folder), m_maxPages(maxPages), m_maxBytes(maxBytes)
{
    m_writer.setMaxThreadCount(1);
    const qsizetype listed = load();
    const bool indexChanged = m_copies.size() != listed;
    m_writer.start([this, indexChanged] { sweep(indexChanged); });
}

OfflineCopies::~OfflineCopies()
{
    m_writer.waitForDone();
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
        for (const QJsonValue &asked : entry.value(QLatin1String("askedAs")).toArray()) {
            const QUrl address(asked.toString());
            if (address.isValid() && !address.isEmpty() && copy.askedAs.size() < maxAskedAs)
                copy.askedAs << address;
        }
        // A file of another size than the one kept was cut off or changed, and anything
        // but a regular file was never written by the app: not a copy. The bytes
        // themselves are checked when the copy is shown, not at every start.
        if (copy.address.isValid() && copy.savedAt.isValid() && copy.sha256.size() == 64
            && copy.file == fileNameFor(copy.address, copy.sha256)
            && ownFiles::fileSize(m_folder.filePath(copy.file)) == copy.size)
            m_copies << copy;
    }
    return entries.size();
}

void OfflineCopies::sweep(bool indexChanged)
{
    // A crash at any step of a keep leaves the index naming whole files only: the new file,
    // or the older one it replaced, not yet removed. Only the one the index names is kept.
    // A folder that is a link is followed, and what it holds of others is not touched.
    if (!ownFiles::ownFolder(m_folder.path()))
        return;
    if (indexChanged)
        ownFiles::replace(m_folder.filePath(indexName), indexOf(m_copies));
    QStringList named{indexName};
    for (const Copy &copy : std::as_const(m_copies))
        named << copy.file;
    ownFiles::removeOwnStrays(m_folder, isOwnName, named);
}

QFuture<bool> OfflineCopies::keep(const QUrl &address, const QByteArray &document, const QUrl &askedAs)
{
    const auto kept = std::make_shared<QPromise<bool>>();
    kept->start();
    Copy copy{withoutFragment(address), {}, document.size(), QDateTime::currentDateTime(), {}};
    if (!askedAs.isEmpty() && withoutFragment(askedAs) != copy.address)
        copy.askedAs << withoutFragment(askedAs);
    m_writer.start([this, kept, copy, document] {
        kept->addResult(write(copy, document));
        kept->finish();
    });
    return kept->future();
}

bool OfflineCopies::write(const Copy &copy, const QByteArray &document)
{
    if (document.isEmpty() || document.size() > m_maxBytes || !ownFiles::ownFolder(m_folder.path()))
        return false;
    Copy written = copy;
    written.sha256 = checksumOf(document);
    written.file = fileNameFor(copy.address, written.sha256);
    QList<Copy> next = m_copies; // only this thread changes them
    // The addresses that led to the older copy still lead here, the one asked now the newest;
    // an address leads to one copy only, the newest it led to.
    const auto older = std::find_if(next.cbegin(), next.cend(), [&](const Copy &kept) { return kept.address == copy.address; });
    if (older != next.cend()) {
        written.askedAs = older->askedAs;
        written.askedAs.removeIf([&](const QUrl &asked) { return copy.askedAs.contains(asked); });
        written.askedAs << copy.askedAs;
    }
    while (written.askedAs.size() > maxAskedAs)
        written.askedAs.removeFirst();
    next.removeIf([&](const Copy &kept) { return kept.address == copy.address; });
    for (Copy &other : next)
        other.askedAs.removeIf([&](const QUrl &asked) { return written.askedAs.contains(asked) || asked == written.address; });
    next << written;
    // The oldest go first.
    while (next.size() > m_maxPages || bytesOf(next) > m_maxBytes)
        next.removeFirst();

    // Step 1: the new file, whole and synced, under a name no entry of the index has (the
    // same page unchanged has the same name and the same bytes). A crash here leaves the
    // index and every file it names as they were; the new file, or its .part, is a stray.
    const bool named = std::any_of(m_copies.cbegin(), m_copies.cend(), [&](const Copy &kept) { return kept.file == written.file; });
    if (!ownFiles::replace(m_folder.filePath(written.file), document)) {
        if (!named)
            ownFiles::discard(m_folder.filePath(written.file));
        return false;
    }
    // Steps 2 and 3 in commit(). When the index cannot be written (a full disk), the older
    // copy is still the one it names; the new file goes.
    if (!commit(next)) {
        if (!named)
            ownFiles::discard(m_folder.filePath(written.file));
        return false;
    }
    return true;
}

bool OfflineCopies::commit(const QList<Copy> &copies)
{
    // Step 2: the index, replaced whole. Until its rename the older copies are the ones
    // named, and all there; after it, the newer ones, and all there.
    if (!ownFiles::replace(m_folder.filePath(indexName), indexOf(copies)))
        return false;
    QList<Copy> before;
    {
        const QMutexLocker locked(&m_lock);
        before = std::exchange(m_copies, copies);
    }
    // Step 3: files no entry names any more. A crash here leaves them as strays, which
    // the next start removes.
    for (const Copy &old : std::as_const(before)) {
        if (std::none_of(copies.cbegin(), copies.cend(), [&](const Copy &kept) { return kept.file == old.file; }))
            ownFiles::discard(m_folder.filePath(old.file));
    }
    return true;
}

void OfflineCopies::forget(const QString &file)
{
    QList<Copy> next = m_copies;
    if (next.removeIf([&](const Copy &kept) { return kept.file == file; }) > 0)
        commit(next);
}

QList<OfflineCopies::Copy>::const_iterator OfflineCopies::entryOf(const QUrl &address) const
{
    // Its own copy first, then the copy the site sent it on to; then the same for its twin.
    const QUrl wanted = withoutFragment(address);
    for (const QUrl &asked : {wanted, slashTwin(wanted)}) {
        if (asked.isEmpty())
            continue;
        const auto own = std::find_if(m_copies.cbegin(), m_copies.cend(), [&](const Copy &copy) { return copy.address == asked; });
        if (own != m_copies.cend())
            return own;
        const auto sentOn = std::find_if(m_copies.cbegin(), m_copies.cend(),
                                         [&](const Copy &copy) { return copy.askedAs.contains(asked); });
        if (sentOn != m_copies.cend())
            return sentOn;
    }
    return m_copies.cend();
}

OfflineCopies::Copy OfflineCopies::find(const QUrl &address)
{
    const QMutexLocker locked(&m_lock);
    const auto kept = entryOf(address);
    if (kept == m_copies.cend())
        return {};
    // Read once, without following a link, and checked: what is shown is what was kept.
    const QString path = m_folder.filePath(kept->file);
    const std::optional<QByteArray> document = ownFiles::read(path, m_maxBytes);
    if (document && document->size() == kept->size && checksumOf(*document) == kept->sha256)
        return {kept->address, path, kept->size, kept->savedAt, kept->sha256, *document, kept->askedAs};
    m_writer.start([this, file = kept->file] { forget(file); });
    return {};
}

bool OfflineCopies::lists(const QUrl &address) const
{
    const QMutexLocker locked(&m_lock);
    return entryOf(address) != m_copies.cend();
}

qsizetype OfflineCopies::count() const
{
    const QMutexLocker locked(&m_lock);
    return m_copies.size();
}

qint64 OfflineCopies::bytes() const
{
    const QMutexLocker locked(&m_lock);
    return bytesOf(m_copies);
}
