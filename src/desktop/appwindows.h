#pragma once

#include <QByteArray>

// Ends the app the way the reader's leave does: its windows close, the event loop ends,
// and main then destroys the browser and its profile normally, which writes cookies and
// storage to disk.
void leaveApp();

// Brings the app's window forward: de-minimised, raised and activated. A launcher's
// activation token lets a Wayland compositor hand over the focus; on X11 activation is
// a _NET_ACTIVE_WINDOW request that the window manager may grant.
void bringAppWindowForward(const QByteArray &activationToken);
