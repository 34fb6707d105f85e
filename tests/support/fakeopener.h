#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Fake xdg-open and xdg-email (newer Qt hands mail addresses to the latter) first on
// PATH while it lives: what the app hands to the desktop to open is recorded, one address
// per line, and nothing is opened.
class FakeOpener
{
public:
    FakeOpener() : m_path(qgetenv("PATH"))
    {
        for (const char *name : {"xdg-open", "xdg-email"}) {
            QFile opener(m_bin.filePath(QString::fromLatin1(name)));
            if (opener.open(QIODevice::WriteOnly)) {
                opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(record()).toUtf8());
                opener.close();
                opener.setPermissions(opener.permissions() | QFile::ExeOwner);
            }
        }
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
    }
    ~FakeOpener() { qputenv("PATH", m_path); }

    QStringList opened() const
    {
        QFile file(record());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

private:
    QString record() const { return m_bin.filePath("opened"); }

    QTemporaryDir m_bin;
    QByteArray m_path;
};
