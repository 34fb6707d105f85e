/*
 * Listens to the application's events and times the last counted press, which take() spends once.
 * eventFilter() starts the timer, onItem() narrows presses to the set item, and no event is held
 * back.
 */
#include "readertap.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

ReaderTap::ReaderTap(qint64 freshForMs, QObject *parent) : QObject(parent), m_freshForMs(freshForMs)
{
    qApp->installEventFilter(this);
}

bool ReaderTap::take()
{
    // The age is read before the timer is cleared, and a stale tap is cleared too. With a limit of
    // 1000, a press 1000 ms old still passes.
    const bool fresh = m_since.isValid() && m_since.elapsed() <= m_freshForMs;
    m_since.invalidate();
    return fresh;
}

bool ReaderTap::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's own event counts, not its later delivery to items.
    if (!m_counting || !watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::KeyPress)
        && (!m_item || onItem(watched, event)))
        m_since.start();
    return false;
}

bool ReaderTap::onItem(QObject *window, QEvent *event) const
{
    if (!m_item->isVisible())
        return false;
    QPointF at;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        at = static_cast<QMouseEvent *>(event)->scenePosition();
        break;
    case QEvent::TouchBegin: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        at = touch->points().constFirst().scenePosition();
        break;
    }
    default: {
        const auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        QQuickItem *focused = quickWindow ? quickWindow->activeFocusItem() : nullptr;
        // A key has no position, so the focus decides.
        return focused && (focused == m_item || m_item->isAncestorOf(focused));
    }
    }
    return m_item->contains(m_item->mapFromScene(at));
}
