#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Picture checks on a window grab.
namespace picture {

inline bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The bounding box of what is drawn in area over the given background.
inline QRect inkBounds(const QImage &image, const QRect &area, QColor background)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!near(image.pixelColor(x, y), background, 40))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline bool contains(const QImage &image, const QRect &area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour))
                return true;
    return false;
}

}
