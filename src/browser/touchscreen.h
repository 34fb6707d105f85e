#pragma once

#include <QByteArray>

// What the engine tells pages of the system's pointer. With a touch screen, pages see
// what a phone's browser reports: a coarse pointer, no hover, touch events and the
// screen's touch points, with thin overlay scrollbars; with a mouse only, the engine's
// own answers. The engine reads its switches once, as it starts.
namespace touchScreen {

// The most touch points of the system's touch screens; 0 without one.
int maximumTouchPoints();

// The reader's engine switches with those of a touch screen of touchPoints points added.
// The reader's own stay and win where both set the same thing.
QByteArray engineSwitches(const QByteArray &readerSwitches, int touchPoints);

// Adds the switches to QTWEBENGINE_CHROMIUM_FLAGS. Called with the application object
// made (the input devices are known only then) and before the first browser profile.
void tellEngine();

}
