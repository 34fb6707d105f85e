#pragma once

#include <QByteArray>

class QQmlApplicationEngine;

// Loads the app's window into the engine. The module's files, each in its room's folder,
// find the module under qrc:/qt/qml, where Qt 6.4 does not look by itself.
void loadAppWindow(QQmlApplicationEngine &engine);

// Ends the app the way the reader's leave does: its windows close, the event loop ends,
// and main then destroys the browser and its profile normally, which writes cookies and
// storage to disk.
void leaveApp();

// Brings the app's window forward: de-minimised, raised and activated. A launcher's
// activation token lets a Wayland compositor hand over the focus; on X11 activation is
// a _NET_ACTIVE_WINDOW request that the window manager may grant.
void bringAppWindowForward(const QByteArray &activationToken);

// Destroys the browsers made in QML (a kept copy's), before the app's windows and the
// browser controller go. Deleting the windows first would leave such a browser alive a
// little longer, without a QML context, while the controller deletes the profile under
// it; the engine then reports it a navigation, which crashes on the missing context.
void destroyQmlBrowsers(const QQmlApplicationEngine &engine);
