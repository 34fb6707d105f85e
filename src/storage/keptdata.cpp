#include "keptdata.h"

#include <QDir>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Makes folder and writes a byte into a file there; logs the folder and the error when it cannot.
bool takesWrites(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (probe.open() && probe.write("x", 1) == 1 && probe.flush())
        return true;
    qWarning("Cannot write in %s: %s; nothing is kept there this run", qPrintable(folder),
             qPrintable(probe.errorString()));
    return false;
}
}

KeptData::KeptData()
    : m_dataKept(takesWrites(QStandardPaths::AppDataLocation)),
      m_cacheKept(takesWrites(QStandardPaths::CacheLocation)),
      m_configKept(takesWrites(QStandardPaths::AppConfigLocation))
{
}

KeptData *KeptData::of(QQmlEngine *engine)
{
    return engine->singletonInstance<KeptData *>(qmlTypeId("Quorvel", 1, 0, "KeptData"));
}

QString KeptData::notice() const
{
    return m_dataKept && m_cacheKept && m_configKept ? QString() : QStringLiteral("Деректер сақталмайды: қалтаға жазу мүмкін емес");
}
