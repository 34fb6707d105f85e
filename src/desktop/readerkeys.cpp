/*
 * Watches the events of the whole application and turns browser keys and the mouse's forward
 * button into triggered() signals. eventFilter() looks only at events addressed to windows and
 * asks actionFor() whether a key belongs to the app. What matches is swallowed; the rest goes on
 * to its receiver.
 */
#include "readerkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

ReaderKeys::ReaderKeys(QObject *parent) : QObject(parent)
{
    // The application object must exist before this one is made.
    qApp->installEventFilter(this);
}

// Writes to *action only when it returns true.
bool ReaderKeys::actionFor(int key, Qt::KeyboardModifiers modifiers, Action *action)
{
    // Keypad and shift make no difference: Ctrl++ is Shift and = on most layouts.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const auto found = [action](Action a) {
        *action = a;
        return true;
    };
    // Tested before the switch below, where shift no longer counts and Shift+F3 would pass for
    // FindNext.
    if (key == Qt::Key_F3 && (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier)
        return found(Action::FindPrevious);
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F5: return found(Action::Reload);
        case Qt::Key_F11: return found(Action::ToggleFullScreen);
        case Qt::Key_F3: return found(Action::FindNext);
        case Qt::Key_Forward: return found(Action::Forward);
        default: return false;
        }
    }
    if (held == Qt::AltModifier && key == Qt::Key_Right)
        return found(Action::Forward);
    // Control has to be the only modifier left: Ctrl+Alt+R isn't taken, while Ctrl+Shift+R reloads
    // like Ctrl+R.
    if (held != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_R: return found(Action::Reload);
    case Qt::Key_Equal:
    case Qt::Key_Plus: return found(Action::ZoomIn);
    case Qt::Key_Minus: return found(Action::ZoomOut);
    case Qt::Key_0: return found(Action::ZoomReset);
    case Qt::Key_Q: return found(Action::Quit);
    case Qt::Key_F: return found(Action::Find);
    case Qt::Key_P: return found(Action::SaveAsPdf);
    default: return false;
    }
}

bool ReaderKeys::eventFilter(QObject *watched, QEvent *event)
{
    // An application-wide filter sees an event again for each object it is passed to; acting at
    // the window alone triggers once.
    if (!watched->isWindowType())
        return false;
    Action action;
    switch (event->type()) {
    // Claimed but not acted on, so that a stroke acts on its press alone.
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return actionFor(key->key(), key->modifiers(), &action);
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!actionFor(key->key(), key->modifiers(), &action))
            return false;
        emit triggered(action);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::ForwardButton)
            return false;
        // The release and the double click are swallowed too, but only the press acts.
        if (event->type() == QEvent::MouseButtonPress)
            emit triggered(Action::Forward);
        return true;
    default:
        return false;
    }
}
