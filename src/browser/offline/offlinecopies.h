#pragma once

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QUrl>

// Copies of the pages last read, for reading without a network: the page's document as
// the reader last saw it, one HTML file per address in a folder of the app's cache, the
// newest kept within a bound on pages and bytes. Each file is written whole and renamed
// into place, and found only for the address it was saved from, with the bytes its
// checksum names; anything else in the folder (a file the index does not name, or names
// with another size, a link, a device, a fifo) is ignored and removed.
class OfflineCopies
{
public:
    struct Copy
    {
        QUrl address;
        QString file;
        qint64 size = 0;
        QDateTime savedAt;
        QByteArray sha256; // hex
        QByteArray document; // read, and checked, by find()
    };

    explicit OfflineCopies(const QString &folder, int maxPages = 30, qint64 maxBytes = 50 * 1024 * 1024);

    // Keeps document as the copy of address; false when it cannot be written.
    bool keep(const QUrl &address, const QByteArray &document);
    // The kept copy of address with its document, if there is a whole one (address empty
    // otherwise). A copy whose bytes no longer match its checksum is removed.
    Copy find(const QUrl &address);

    qsizetype count() const { return m_copies.size(); }
    qint64 bytes() const;

private:
    // Reads the index; returns how many entries it listed.
    qsizetype load();
    bool saveIndex() const;
    void removeStrayFiles();

    QDir m_folder;
    int m_maxPages;
    qint64 m_maxBytes;
    QList<Copy> m_copies; // oldest first
};
