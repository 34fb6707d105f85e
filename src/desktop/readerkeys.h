#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The keys every browser answers, taken from any window before the page sees them:
// F5 and Ctrl+R, Alt+Right and the mouse's forward button, Ctrl+= (Ctrl++), Ctrl+-
// and Ctrl+0, F11, Ctrl+Q, Ctrl+F with F3 and Shift+F3, and Ctrl+P. What each does is the
// screen's decision.
class ReaderKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Action { Reload, Forward, ZoomIn, ZoomOut, ZoomReset, ToggleFullScreen, Quit, Find, FindNext,
                        FindPrevious, SaveAsPdf };
    Q_ENUM(Action)

    explicit ReaderKeys(QObject *parent = nullptr);

    // The action a key press asks for, if any.
    static bool actionFor(int key, Qt::KeyboardModifiers modifiers, Action *action);

signals:
    void triggered(ReaderKeys::Action action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
