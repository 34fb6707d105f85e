/*
 * Adds a V8 heap cap to the engine switches in the process environment, ahead of the engine
 * reading them.
 */
#include "pagememory.h"

#include <QList>

#include <algorithm>

QByteArray pageMemory::engineSwitches(const QByteArray &readerSwitches)
{
    const QList<QByteArray> reader = readerSwitches.simplified().split(' ');
    // Matches whole items after splitting at spaces: "--js-flags=--expose-gc" keeps the reader's
    // switches untouched, "--js-flagsx" does not.
    if (std::ranges::any_of(reader, [](const QByteArray &item) { return item == "--js-flags" || item.startsWith("--js-flags="); }))
        return readerSwitches;
    const QByteArray cap = "--js-flags=--max-old-space-size=" + QByteArray::number(scriptHeapMiB);
    return readerSwitches.simplified().isEmpty() ? cap : readerSwitches.simplified() + ' ' + cap;
}

void pageMemory::tellEngine()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineSwitches(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}
