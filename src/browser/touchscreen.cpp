#include "touchscreen.h"

#include <QInputDevice>
#include <QList>
#include <QPointingDevice>

#include <algorithm>

namespace {
// Blink's values: PointerType coarse 2, HoverType none 1.
const QByteArray coarsePointerNoHover = "primaryPointerType=2,availablePointerTypes=2,primaryHoverType=1,availableHoverTypes=1";

// The value of --name=value among the switches, and whether it is there.
bool switchValue(const QList<QByteArray> &switches, const QByteArray &name, QByteArray *value)
{
    const QByteArray prefix = "--" + name + '=';
    bool found = false;
    for (const QByteArray &item : switches) {
        if (item.startsWith(prefix)) {
            *value = item.mid(prefix.size());
            found = true; // the engine keeps the last one
        } else if (item == "--" + name) {
            value->clear();
            found = true;
        }
    }
    return found;
}

QList<QByteArray> without(QList<QByteArray> switches, const QByteArray &name)
{
    switches.removeIf([&](const QByteArray &item) { return item == "--" + name || item.startsWith("--" + name + '='); });
    return switches;
}
}

namespace touchScreen {

int maximumTouchPoints()
{
    int points = 0;
    for (const QInputDevice *device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            points = std::max({points, 1, static_cast<const QPointingDevice *>(device)->maximumPoints()});
    }
    return points;
}

QByteArray engineSwitches(const QByteArray &readerSwitches, int touchPoints)
{
    if (touchPoints <= 0)
        return readerSwitches;
    const QList<QByteArray> reader = readerSwitches.simplified().split(' ');
    QList<QByteArray> switches = reader;
    switches.removeAll(QByteArray());

    QByteArray value;
    if (!switchValue(reader, "touch-events", &value))
        switches << "--touch-events=enabled";

    // One list each for the engine: later items win, so the reader's come last.
    QByteArray settings = coarsePointerNoHover + ",maxTouchPoints=" + QByteArray::number(touchPoints);
    if (switchValue(reader, "blink-settings", &value) && !value.isEmpty())
        settings += ',' + value;
    switches = without(switches, "blink-settings");
    switches << "--blink-settings=" + settings;

    // Thin scrollbars over the page, unless the reader turned them off. Older engines
    // know only the first name; Chromium 140 on Linux gives overlay scrollbars only
    // for the second, and ignores the first.
    const QList<QByteArray> overlay = {"OverlayScrollbar", "FluentOverlayScrollbar"};
    if (switchValue(reader, "disable-features", &value)
        && std::ranges::any_of(value.split(','), [&](const QByteArray &name) { return overlay.contains(name); }))
        return switches.join(' ');
    QByteArray features = overlay.join(',');
    if (switchValue(reader, "enable-features", &value) && !value.isEmpty())
        features = value + ',' + features;
    switches = without(switches, "enable-features");
    switches << "--enable-features=" + features;
    return switches.join(' ');
}

void tellEngine()
{
    const QByteArray switches = engineSwitches(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), maximumTouchPoints());
    if (!switches.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
}

}
