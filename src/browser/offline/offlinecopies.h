#pragma once

#include <QDateTime>
#include <QDir>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QUrl>

// Copies of the pages last read, for reading without a network: the page's document as
// the reader last saw it, one HTML file per address in a folder of the app's cache, the
// newest kept within a bound on pages and bytes. Each file is named by its address and its
// contents, written whole beside the older copy, and found for the address it was saved
// from, for the addresses the site sent on to it, and for its address with or without the
// slash that ends its path (sites send either to the other), with the bytes its checksum
// names. What the app made there and the index does
// not name (or names with another size, or that is not a regular file) is removed; files of
// other names are someone else's and stay. The files are written on a thread of their own,
// one write after another, never on the caller's.
class OfflineCopies
{
public:
    struct Copy
    {
        QUrl address;
        QString file;
        qint64 size = 0;
        QDateTime savedAt;
        QByteArray sha256 = {}; // hex
        QByteArray document = {}; // read, and checked, by find()
        // Addresses asked for that the site sent on to this one, newest last.
        QList<QUrl> askedAs = {};
    };

    explicit OfflineCopies(const QString &folder, int maxPages = 30, qint64 maxBytes = 50 * 1024 * 1024);
    // Waits for the writes under way: the app's end leaves each of them done.
    ~OfflineCopies();

    // Keeps document as the copy of address, in the background; the future says whether
    // it was kept (false when it cannot be written, and the older copy then stays). askedAs:
    // the address asked for, where the site sent it on to address.
    QFuture<bool> keep(const QUrl &address, const QByteArray &document, const QUrl &askedAs = {});
    // The kept copy of address with its document, if there is a whole one (address empty
    // otherwise). A copy whose bytes no longer match its checksum is removed.
    Copy find(const QUrl &address);
    // Whether the index lists a copy of address; its file is neither read nor checked.
    bool lists(const QUrl &address) const;

    qsizetype count() const;
    qint64 bytes() const;

private:
    // The most addresses a copy is found for besides its own.
    static constexpr int maxAskedAs = 8;

    // The index's entry for address, or the end; with the lock held.
    QList<Copy>::const_iterator entryOf(const QUrl &address) const;
    // Reads the index; returns how many entries it listed.
    qsizetype load();
    // On the writer's thread: the steps of a keep, of dropping a copy, of the start's sweep.
    bool write(const Copy &copy, const QByteArray &document);
    void forget(const QString &file);
    void sweep(bool indexChanged);
    // Writes the index of copies, then has them in memory and removes the files they no longer name.
    bool commit(const QList<Copy> &copies);

    QDir m_folder;
    int m_maxPages;
    qint64 m_maxBytes;
    // The copies the index on the disk names, oldest first; changed only by the writer,
    // read by find() while it holds the lock, so that no file it reads is removed meanwhile.
    mutable QMutex m_lock;
    QList<Copy> m_copies;
    QThreadPool m_writer;
};
