#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A text a screen reader reads with a caret: the keyboard moves the caret by character,
// by line (a line of the text, not of a wrapped layout) and to either end, and the reader
// is told of each move. Draws nothing. Its accessible text is the app's own: Qt Quick's
// text items give no text attributes' ranges, and a reader that splits a line by them
// (Orca 43) then speaks none of it. As a heading, it is one: Qt Quick's give a heading no
// text, and a reader that speaks a heading's text (Orca 48) hears only "heading". Tells
// where a reader reads, so that the page can show it.
class ReadingSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(bool heading MEMBER m_heading NOTIFY headingChanged)

public:
    explicit ReadingSurface(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString name() const { return m_name; }
    void setName(const QString &name);
    int cursorPosition() const { return m_cursorPosition; }
    bool isHeading() const { return m_heading; }
    void setCursorPosition(int position);
    // A new text with the caret where it stands in it, told as the change alone: a page's
    // later change reaches the reader without moving their place.
    Q_INVOKABLE void replaceText(const QString &text, int position);

signals:
    void textChanged();
    void nameChanged();
    void cursorPositionChanged();
    void headingChanged();
    // A reader read the text at a position (a line of say-all, of a caret's move, of review).
    void readAt(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int lineStart(int position) const;
    int lineEnd(int position) const;

    QString m_text;
    QString m_name;
    int m_cursorPosition = 0;
    bool m_heading = false;
};
