#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Fake xdg-open and xdg-email (newer Qt hands mail addresses to the latter) first on
// PATH while it lives: what the app hands to the desktop to open is recorded, one address
// per line, and nothing is opened. One folder per process: Qt looks the openers up once.
class FakeOpener
{
public:
    FakeOpener() : m_path(qgetenv("PATH"))
    {
        QFile::remove(record());
        for (const char *name : {"xdg-open", "xdg-email"}) {
            QFile opener(bin().filePath(QString::fromLatin1(name)));
            if (opener.open(QIODevice::WriteOnly)) {
                opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(record()).toUtf8());
                opener.close();
                opener.setPermissions(opener.permissions() | QFile::ExeOwner);
            }
        }
        qputenv("PATH", bin().path().toUtf8() + ':' + m_path);
    }
    ~FakeOpener() { qputenv("PATH", m_path); }

    QStringList opened() const
    {
        QFile file(record());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

private:
    static QTemporaryDir &bin()
    {
        static QTemporaryDir folder;
        return folder;
    }
    static QString record() { return bin().filePath("opened"); }

    QByteArray m_path;
};
