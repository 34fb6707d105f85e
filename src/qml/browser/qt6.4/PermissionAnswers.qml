import QtQuick
import QtWebEngine

// Denies whatever a page asks for: camera, microphone, screen, location, notifications.
Connections {
    function onFeaturePermissionRequested(securityOrigin, feature) {
        target.grantFeaturePermission(securityOrigin, feature, false);
    }
}
