import QtQuick
import Quorvel

// Embeds the controller's one browser while this view exists. The browser outlives
// the view, so showing the first tab again shows the same page without a reload.
Item {
    id: view

    required property BrowserController controller

    Binding {
        target: view.controller ? view.controller.browser : null
        property: "parent"
        value: view
        when: view.controller && !view.controller.fullScreen
        restoreMode: Binding.RestoreNone
    }

    // Over the browser, not inside it: the browser's node in the accessibility tree holds
    // the page alone, and screen readers must find these pages too. Loaded by address once
    // a page fails, so the style's controls load only then.
    Loader {
        id: offlineOverlay
        anchors.fill: parent
        z: 1
        active: view.controller !== null && view.controller.offline !== null
                && view.controller.offline.mode !== OfflineReading.Online
        onActiveChanged: if (active && item === null) setSource("OfflineOverlay.qml", {controller: view.controller})
    }
    Connections {
        target: offlineOverlay.item
        function onLinkTapped(address) { view.controller.browser.url = address; }
    }

    // Directly under the title bar, over the page and any kept copy.
    LoadingIndicator {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        z: 2
        loading: view.controller !== null && view.controller.browser.loading
    }
}
