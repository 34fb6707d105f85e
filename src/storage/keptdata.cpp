/*
 * Finds out by a real write whether the data, cache and config folders can be used, and keeps the
 * answers for the run. Data and cache also depend on a process-wide flag that keepNoData() clears,
 * which the constructor reads once, so a later call changes nothing.
 */
#include "keptdata.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>

namespace {
bool dataFolderHeld = true;

// Why folder could not be made: the error of making its first missing part.
QString whyNotMade(const QString &folder)
{
    // With only /a present, /a/b/c climbs to /a/b, whose mkdir gives the telling error.
    QString missing = folder;
    while (!QFileInfo::exists(QFileInfo(missing).path()) && QFileInfo(missing).path() != missing)
        missing = QFileInfo(missing).path();
    ::mkdir(QFile::encodeName(missing).constData(), 0700);
    return qt_error_string(errno);
}

// Makes folder and writes a byte into a file there; logs the folder and the error when it cannot.
bool takesWrites(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    QString error;
    if (!QDir().mkpath(folder)) {
        error = whyNotMade(folder);
    } else {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
        // The write may only fill Qt's buffer; flush passes the byte to the system, where a full
        // disk shows.
        if (probe.open() && probe.write("x", 1) == 1 && probe.flush())
            return true;
        error = probe.errorString();
    }
    qWarning("Cannot write in %s: %s; nothing is kept there this run", qPrintable(folder), qPrintable(error));
    return false;
}
}

// The write test stands first in each condition, so it runs and logs even when the flag is
// cleared.
KeptData::KeptData()
    : m_dataKept(takesWrites(QStandardPaths::AppDataLocation) && dataFolderHeld),
      m_cacheKept(takesWrites(QStandardPaths::CacheLocation) && dataFolderHeld),
      m_configKept(takesWrites(QStandardPaths::AppConfigLocation))
{
}

void KeptData::keepNoData()
{
    dataFolderHeld = false;
}

KeptData *KeptData::of(QQmlEngine *engine)
{
    return engine->singletonInstance<KeptData *>(qmlTypeId("Quorvel", 1, 0, "KeptData"));
}

QString KeptData::notice() const
{
    return m_dataKept && m_cacheKept && m_configKept ? QString() : tr("Деректер сақталмайды: қалтаға жазу мүмкін емес");
}
