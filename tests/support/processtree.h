#pragma once

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <unistd.h>

// Resident memory of this process and all its descendants (the browser's helpers), in MiB.
inline double treeResidentMiB()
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
    double kib = 0;
    QList<qint64> todo{getpid()};
    while (!todo.isEmpty()) {
        const qint64 pid = todo.takeLast();
        todo << children.values(pid);
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                kib += line.simplified().split(' ').value(1).toDouble();
    }
    return kib / 1024;
}
