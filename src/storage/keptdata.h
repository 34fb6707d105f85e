#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// Whether the app can keep anything: its data folder (the browser's profile), its cache
// (kept pages, downloads under way, the engine's cache) and its config folder (the
// settings), each tried with a write once per start. A folder that takes no write is
// named in the log with its error, and the reader is told once; the browser then keeps
// its data in memory rather than fail at every write.
class KeptData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What the reader is told when something will not be kept; empty otherwise.
    Q_PROPERTY(QString notice READ notice CONSTANT)

public:
    KeptData();

    // For a run that cannot hold the data folder (another app holds it, or its lock cannot
    // be taken): the profile and the engine's cache are kept in memory, as with folders that
    // take no write, so that two engines never share one cache on disk. Before the engine's
    // instance is made.
    static void keepNoData();

    // The engine's one instance, for C++.
    static KeptData *of(QQmlEngine *engine);

    bool dataKept() const { return m_dataKept; }
    bool cacheKept() const { return m_cacheKept; }
    QString notice() const;

private:
    bool m_dataKept;
    bool m_cacheKept;
    bool m_configKept;
};
