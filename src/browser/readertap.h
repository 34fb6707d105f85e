#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

// The reader's last tap: a press of a mouse button, a finger or a key in the app's
// windows, or, with an item given, on that item while it is shown (a key while the focus is
// in it). What a tap lets a page do, it lets it do once: each tap is taken once, while it
// is fresh.
class ReaderTap : public QObject
{
    Q_OBJECT

public:
    explicit ReaderTap(qint64 freshForMs, QObject *parent = nullptr);

    void setItem(QQuickItem *item) { m_item = item; }
    // Taps on a question of the app's own answer it, and never count.
    void setCounting(bool counting) { m_counting = counting; }
    // Whether a tap came at most freshForMs ago; it is taken.
    bool take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onItem(QObject *window, QEvent *event) const;

    const qint64 m_freshForMs;
    QPointer<QQuickItem> m_item;
    bool m_counting = true;
    // Since the last tap; invalid once taken.
    QElapsedTimer m_since;
};
