#pragma once

#include <QGuiApplication>
#include <QWindow>

// Dialogs, pickers and new browser windows would each show up as another window.
inline int visibleWindowCount()
{
    int count = 0;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        count += window->isVisible() ? 1 : 0;
    return count;
}
