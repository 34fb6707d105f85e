#pragma once

#include <QByteArray>

// How much a page's script may hold. The engine's own limit grows with the machine (a
// quarter of its memory, up to 4 GiB), so one page could take most of a phone's; past this
// cap the engine ends the page's renderer as out of memory, and the app shows the page
// again only when the reader asks.
namespace pageMemory {

// V8's old generation, where a page's objects live, in MiB.
constexpr int scriptHeapMiB = 512;

// The reader's engine switches with the cap added. The engine takes one list of V8 flags:
// where the reader gives one, theirs stays instead.
QByteArray engineSwitches(const QByteArray &readerSwitches);

// Adds the cap to QTWEBENGINE_CHROMIUM_FLAGS; before the first browser profile.
void tellEngine();

}
