/*
 * Works out a window's opening rectangle from the kept one and the list of screens. place() keeps,
 * clamps or replaces the rectangle, with the screen under its centre deciding which;
 * currentScreens() supplies the list in the order place() relies on.
 */
#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace windowplacement {

namespace {
// As large as fits, moved inside the area.
QRect clampInto(QRect rect, const QRect &area)
{
    // The size is cut first, or the upper bounds below could fall under the lower ones, which
    // std::clamp doesn't allow. In an area of 1920 by 1040 at 0,0, a 400 by 300 window at 1800,900
    // moves to 1520,740.
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

// The screen the kept place's centre lies on.
const Screen *screenOf(const QRect &kept, const QList<Screen> &screens)
{
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const Screen &screen) { return screen.geometry.contains(kept.center()); });
    // Points into the caller's list, so it is good only as long as that list is.
    return found == screens.end() ? nullptr : &*found;
}
}

bool liesOnAScreen(const QRect &kept, const QList<Screen> &screens)
{
    return kept.isValid() && screenOf(kept, screens);
}

QRect place(const QRect &kept, const QSize &defaultSize, const QList<Screen> &screens)
{
    if (kept.isValid()) {
        if (const Screen *screen = screenOf(kept, screens))
            return screen->geometry.contains(kept) ? kept : clampInto(kept, screen->available);
    }
    QRect placed(QPoint(), defaultSize);
    if (screens.isEmpty())
        return placed;
    const QRect &available = screens.constFirst().available;
    placed.moveCenter(available.center());
    return clampInto(placed, available);
}

QList<Screen> currentScreens()
{
    QList<Screen> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    // place() takes the first entry for its default position, so the primary goes in ahead and is
    // skipped in the loop.
    if (primary)
        screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append({screen->geometry(), screen->availableGeometry()});
    }
    return screens;
}

}
