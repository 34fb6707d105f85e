#include "downloads.h"

#include "downloadnames.h"
#include "ownfiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWebEngineDownloadRequest>

#include <algorithm>
#include <unistd.h>

namespace {
// A reader's tap lets the one download that follows it within this time through.
constexpr qint64 tapCountsForMs = 10000;
constexpr QFileDevice::Permissions savedPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;

int nameLimit(const QDir &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(std::min(limit, 255L)) : 255;
}

// A complete file into place, never partly visible under its final name, never over
// another file.
bool moveInto(const QString &from, const QString &to)
{
    if (QFile::rename(from, to))
        return true;
    // Another file system: copy beside the target under a hidden name, then rename there.
    QFile source(from);
    QTemporaryFile copy(QFileInfo(to).dir().filePath(QStringLiteral(".quorvel-XXXXXX.part")));
    if (!source.open(QIODevice::ReadOnly) || !copy.open())
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            return false;
    }
    if (!copy.flush() || !copy.rename(to))
        return false;
    copy.setAutoRemove(false);
    return true;
}

// The names the engine writes under: a download's, a printed page's.
bool isStagedName(const QString &name)
{
    static const QRegularExpression staged(QStringLiteral("^quorvel-(\\d+|page\\.pdf)\\.part$"));
    return staged.match(name).hasMatch();
}

// Removes what downloads left in the staging folder. A link in its place is followed (the
// cache may live on another disk), and anything there of other names is not the app's: it stays.
void clearStaging(const QDir &staging)
{
    ownFiles::removeOwnStrays(staging, isStagedName);
}
}

Downloads::Downloads(QObject *parent)
    : QObject(parent),
      m_staging(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("downloads"))),
      m_tap(tapCountsForMs)
{
    // What a killed run left half-written.
    clearStaging(m_staging);
}

Downloads::~Downloads()
{
    // Downloads the end of the app cut off.
    clearStaging(m_staging);
}

bool Downloads::admits()
{
    if (m_tap.take())
        return true;
    if (m_unaskedThisPage >= unaskedPerPage)
        return false;
    ++m_unaskedThisPage;
    return true;
}

void Downloads::take(QWebEngineDownloadRequest *request)
{
    if (!admits()) {
        request->cancel();
        return;
    }
    const QString name = safeDownloadName(request->suggestedFileName(), request->url(), request->mimeType());
    ownFiles::ownFolder(m_staging.path());
    request->setDownloadDirectory(m_staging.path());
    request->setDownloadFileName(QStringLiteral("quorvel-%1.part").arg(request->id()));
    request->accept();
    follow(request, name);
}

void Downloads::follow(QWebEngineDownloadRequest *request, const QString &name)
{
    const auto progressed = [this, request, name] {
        if (request != m_shown || request->isFinished())
            return;
        const qint64 total = request->totalBytes();
        show(Status::Running, name, total > 0 ? qreal(request->receivedBytes()) / qreal(total) : -1);
    };
    m_shown = request;
    progressed();
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, progressed);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, progressed);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, [this, request, name](auto state) {
        switch (state) {
        case QWebEngineDownloadRequest::DownloadCompleted:
            finish(request, name);
            break;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            // Not kept for a resume: the half-written data goes now.
            request->cancel();
            Q_FALLTHROUGH();
        case QWebEngineDownloadRequest::DownloadCancelled:
            QFile::remove(QDir(request->downloadDirectory()).filePath(request->downloadFileName()));
            m_shown = request;
            show(Status::Failed, name);
            break;
        default:
            break;
        }
    });
}

void Downloads::finish(QWebEngineDownloadRequest *request, const QString &name)
{
    const QString saved = saveStaged(QDir(request->downloadDirectory()).filePath(request->downloadFileName()), name);
    m_shown = request;
    if (saved.isEmpty()) {
        show(Status::Failed, name);
        return;
    }
    m_finishedPath = saved;
    show(Status::Finished, QFileInfo(saved).fileName(), 1);
}

QString Downloads::saveStaged(const QString &staged, const QString &name)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QString saved;
    // Only a file the engine wrote is moved: a link planted in its place would carry
    // another file into the download folder.
    if (ownFiles::fileSize(staged) >= 0 && folder.mkpath(QStringLiteral("."))) {
        const QString target = freeDownloadPath(folder, name, nameLimit(folder));
        if (moveInto(staged, target)) {
            QFile::setPermissions(target, savedPermissions);
            saved = target;
        }
    }
    ownFiles::discard(staged);
    if (saved.isEmpty())
        qWarning("Cannot save a download in %s", qPrintable(folder.path()));
    return saved;
}

QString Downloads::stagePdf(const QString &title, const QUrl &address, bool askedByPage)
{
    if (!m_pdfStaged.isEmpty())
        return {};
    // The reader's own request uses up a tap too, so that the page's print does not follow it.
    if (!m_tap.take() && askedByPage)
        return {};
    m_pdfName = pdfName(title, address);
    ownFiles::ownFolder(m_staging.path());
    m_pdfStaged = m_staging.filePath(QStringLiteral("quorvel-page.pdf.part"));
    ownFiles::discard(m_pdfStaged);
    m_shown.clear();
    show(Status::Running, m_pdfName);
    return m_pdfStaged;
}

void Downloads::pdfFinished(const QString &stagedPath, bool success)
{
    if (stagedPath.isEmpty() || stagedPath != m_pdfStaged)
        return;
    m_pdfStaged.clear();
    const QString saved = success ? saveStaged(stagedPath, m_pdfName) : QString();
    if (!success)
        QFile::remove(stagedPath); // whatever the engine had begun
    if (saved.isEmpty()) {
        show(Status::Failed, m_pdfName);
        return;
    }
    m_finishedPath = saved;
    show(Status::Finished, QFileInfo(saved).fileName(), 1);
}

void Downloads::show(Status status, const QString &fileName, qreal progress)
{
    if (status == m_status && fileName == m_fileName && qFuzzyCompare(progress + 2, m_progress + 2))
        return;
    m_status = status;
    m_fileName = fileName;
    m_progress = progress;
    emit changed();
}

void Downloads::openFinished() const
{
    if (m_status == Status::Finished)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_finishedPath));
}
