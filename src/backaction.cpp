/*
 * Filters the whole application's events, swallows back keys and back-button clicks at the window,
 * and signals once for each press event.
 */
#include "backaction.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

BackAction::BackAction(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

namespace {
bool isBackKey(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Back) || key->key() == Qt::Key_Back;
}
}

bool BackAction::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees an event at the window first and again at the items it is delivered to; only
    // the window's counts.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        // Swallowed without a signal, since the press alone triggers.
        return isBackKey(static_cast<QKeyEvent *>(event));
    case QEvent::KeyPress:
        if (!isBackKey(static_cast<QKeyEvent *>(event)))
            return false;
        emit triggered();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::BackButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            emit triggered();
        return true;
    default:
        return false;
    }
}
