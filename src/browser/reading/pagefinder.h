#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Find in the page: the bar's state and what it asks of the browser. The browser searches
// and highlights, and reports each result back.
class PageFinder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // "2/5" for the second of five matches, "Табылмады" for none, empty before a search.
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)

public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString result() const { return m_result; }

    // Opens the bar, or asks for its field again when it is open already.
    Q_INVOKABLE void open();
    // Closes the bar and takes the highlights away; the text stays for the next time.
    Q_INVOKABLE void close();
    Q_INVOKABLE void next() { find(false); }
    Q_INVOKABLE void previous() { find(true); }

    // The browser's result for the latest search: activeMatch counts from 1.
    Q_INVOKABLE void report(int activeMatch, int matchCount);

signals:
    void openChanged();
    void textChanged();
    void resultChanged();
    void focusRequested();
    // An empty text takes the highlights away.
    void findRequested(const QString &text, bool backward);

private:
    void find(bool backward);
    void setResult(const QString &result);

    bool m_open = false;
    QString m_text;
    QString m_result;
};
