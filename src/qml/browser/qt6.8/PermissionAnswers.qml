import QtQuick
import QtWebEngine

// Denies whatever a page asks for: camera, microphone, screen, location, notifications.
Connections {
    function onPermissionRequested(permission) {
        permission.deny();
    }
    // Screen capture asks for a source first; there is none to offer.
    function onDesktopMediaRequested(request) {
        request.cancel();
    }
}
