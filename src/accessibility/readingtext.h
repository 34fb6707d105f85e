#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A page's text as one plain text, a block a line, for reading in order with a caret, and
// where its headings start, for moving from heading to heading.
class ReadingText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }

    // The page's lines as it shows them, and its headings' texts, both in order.
    Q_INVOKABLE void setPage(const QStringList &lines, const QStringList &headings);
    // Where the first heading after (or the last before) a position starts; -1 if none.
    Q_INVOKABLE int headingAfter(int position) const;
    Q_INVOKABLE int headingBefore(int position) const;
    // The line a position is in.
    Q_INVOKABLE QString lineAt(int position) const;

signals:
    void textChanged();

private:
    QString m_text;
    QList<int> m_headingStarts;
};
