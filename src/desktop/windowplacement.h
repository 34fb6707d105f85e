#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the window opens, decided from the place kept from the last run (invalid at a
// first start) and the screens there are now.
namespace windowplacement {

struct Screen {
    QRect geometry;
    // Without the panels, docks and on-screen furniture of the desktop.
    QRect available;
};

// The kept place when it still lies on a screen; clamped into that screen's available
// area when it no longer fits there; otherwise the default size, clamped into the
// primary screen's available area and centred on it. The primary screen comes first.
QRect place(const QRect &kept, const QSize &defaultSize, const QList<Screen> &screens);

// Whether a kept place still lies on one of the screens (its maximised state then holds).
bool liesOnAScreen(const QRect &kept, const QList<Screen> &screens);

// The screens of this session, primary first.
QList<Screen> currentScreens();

}
