#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A page's text as one plain text for reading in order with a caret: a block a line, with
// words of the app's own where the page shows what plain text does not (a heading and its
// level, a picture, a list and its size, a table and its size, a quote, a link). Also where
// its headings, links and lists start, for moving among them.
class ReadingText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString script READ script CONSTANT)
    // Each line's block's place in the page (CSS pixels from the document's top left) and
    // its language, as the page gives them.
    Q_PROPERTY(QList<QRectF> places READ places NOTIFY linesChanged)
    Q_PROPERTY(QStringList languages READ languages NOTIFY linesChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    QList<QRectF> places() const { return m_places; }
    QStringList languages() const { return m_languages; }
    // What reads the page's blocks in the page (readingblocks.js): its object's read(onlyIfChanged)
    // gives {blocks}, and show(block) brings a block into view.
    static QString script();

    // The page's blocks as the script gives them, in order: {kind, text, level, count, rows,
    // columns, links: [{start, end, href}], place: [x, y, width, height], lang}.
    Q_INVOKABLE void setPage(const QVariantList &blocks);

    // Where the next (or the previous) heading starts, of any level or of the one given;
    // -1 if none.
    Q_INVOKABLE int headingAfter(int position, int level = 0) const;
    Q_INVOKABLE int headingBefore(int position, int level = 0) const;
    Q_INVOKABLE int linkAfter(int position) const;
    Q_INVOKABLE int linkBefore(int position) const;
    Q_INVOKABLE int listAfter(int position) const;
    Q_INVOKABLE int listBefore(int position) const;
    // The link at a position, else the line's first link from it on, else the line's first.
    Q_INVOKABLE QUrl linkAt(int position) const;
    // The text of the link starting at a position, with the app's word for a link.
    Q_INVOKABLE QString linkTextAt(int position) const;
    // The line a position is in, and the page's block it shows.
    Q_INVOKABLE QString lineAt(int position) const;
    Q_INVOKABLE int blockAt(int position) const;
    // Where a caret at a position of the text before stands in this one: where it was while
    // the text up to it is the same, else at its place in the same line, else at the start
    // of the line of its number.
    Q_INVOKABLE int keptPosition(const QString &before, int position) const;

signals:
    void textChanged();
    void linesChanged();

private:
    struct Line
    {
        int start = 0;
        int block = 0;
    };
    struct Link
    {
        int start = 0, end = 0;
        QUrl address;
    };
    struct Heading
    {
        int start = 0, level = 0;
    };

    QString lineFor(const QVariantMap &block, QList<Link> *links) const;
    int lineIndexAt(int position) const;
    // Where the line of that index ends: at its new line, or the text's end.
    int endOfLine(int index) const;

    QString m_text;
    QList<Line> m_lines;
    QList<QRectF> m_places;
    QStringList m_languages;
    QList<Heading> m_headings;
    QList<Link> m_links;
    QList<int> m_lists;
};
