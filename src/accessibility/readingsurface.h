#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A text a screen reader reads with a caret: the keyboard moves the caret by character,
// by line (a line of the text, not of a wrapped layout) and to either end, and the reader
// is told of each move. Draws nothing. Its accessible text is the app's own: Qt Quick's
// text items give no text attributes' ranges, and a reader that splits a line by them
// (Orca 43) then speaks none of it. As a heading, it is one: Qt Quick's give a heading no
// text, and a reader that speaks a heading's text (Orca 48) hears only "heading". Tells
// where a reader reads, so that the page can show it. Each line may have a place of its own
// (flat review and a magnifier find it there) and a language (a reader's voice speaks it).
class ReadingSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(bool heading MEMBER m_heading NOTIFY headingChanged)
    // Where each line is shown, in the coordinates of what shows it: on the surface, a place
    // is scaled by placesScale, less placesOffset (a page's zoom and its scroll position). A
    // line with no place lies on the whole surface.
    Q_PROPERTY(QList<QRectF> linePlaces MEMBER m_linePlaces NOTIFY linePlacesChanged)
    Q_PROPERTY(qreal placesScale MEMBER m_placesScale NOTIFY linePlacesChanged)
    Q_PROPERTY(QPointF placesOffset MEMBER m_placesOffset NOTIFY linePlacesChanged)
    // Each line's language as a BCP 47 tag; an empty one, or none, says nothing.
    Q_PROPERTY(QStringList lineLanguages MEMBER m_lineLanguages NOTIFY lineLanguagesChanged)

public:
    explicit ReadingSurface(QQuickItem *parent = nullptr);

    // The line a position is in, counted from 0, and where it starts and ends.
    int lineIndex(int position) const;
    int lineStart(int position) const;
    int lineEnd(int position) const;
    int lineCount() const { return int(m_lineStarts.size()); }
    int startOfLine(int line) const { return m_lineStarts.at(line); }
    // Where a line is shown, in the scene; the surface's own place where it has none.
    QRectF linePlace(int line) const;
    QString lineLanguage(int line) const { return m_lineLanguages.value(line); }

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
    void linePlacesChanged();
    void lineLanguagesChanged();
    // A reader reads on at a position (say-all), and wants it shown.
    void readAt(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setLines();

    QString m_text;
    QList<int> m_lineStarts{0};
    QList<QRectF> m_linePlaces;
    qreal m_placesScale = 1;
    QPointF m_placesOffset;
    QStringList m_lineLanguages;
    QString m_name;
    int m_cursorPosition = 0;
    bool m_heading = false;
};
