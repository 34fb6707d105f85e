import QtQuick
import QtWebEngine

// Denies whatever a page asks for: camera, microphone, screen, location, notifications.
Connections {
    function onPermissionRequested(permission) {
        permission.deny();
    }
}
