#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

// The real executable's window on the display: a fresh home puts its default size in the
// screen's middle.
inline QRect appWindow()
{
    QRect window(0, 0, 420, 860);
    window.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    return window;
}

// The page's part of the window, clear of the bars, and the band where a snackbar shows.
inline QRect pageArea()
{
    return appWindow().adjusted(20, 120, -20, -200);
}

inline QRect snackbarBand()
{
    return QRect(appWindow().left() + 20, appWindow().bottom() - 150, appWindow().width() - 40, 80);
}
