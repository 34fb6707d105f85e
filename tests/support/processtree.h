#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <unistd.h>

// Resident memory of a process and all its descendants (the browser's helpers), in MiB, by
// process id; a process that has ended (a zombie included) is not there.
inline QHash<qint64, double> residentMiBByProcess(qint64 root = getpid())
{
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat("/proc/" + entry + "/stat");
        if (entry.toLongLong() > 0 && stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            children.insert(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong(), entry.toLongLong());
        }
    }
    QHash<qint64, double> resident;
    QList<qint64> todo{root};
    while (!todo.isEmpty()) {
        const qint64 pid = todo.takeLast();
        todo << children.values(pid);
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                resident.insert(pid, line.simplified().split(' ').value(1).toDouble() / 1024);
    }
    return resident;
}

// Resident memory of this process and all its descendants, in MiB.
inline double treeResidentMiB()
{
    double mib = 0;
    for (const double process : residentMiBByProcess())
        mib += process;
    return mib;
}
