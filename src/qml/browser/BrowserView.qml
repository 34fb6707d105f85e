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
    // Below the find bar while it is open, so that no match hides under it. (A margin, not
    // an item of its own: the browser never passes through a size of nothing, which would
    // lay a long page out again for seconds.)
    Binding {
        target: view.controller ? view.controller.browser : null
        property: "topInset"
        value: findBar.height
        when: view.controller && !view.controller.fullScreen
        restoreMode: Binding.RestoreBindingOrValue
    }

    // Under the page, where it is drawn: its text for a screen reader.
    BrowserReading {
        anchors.fill: parent
        z: -1
        controller: view.controller
    }

    // Over the browser, not inside it: the browser's node in the accessibility tree holds
    // the page alone, and screen readers must find these pages too. Loaded by address once
    // a page fails, so the style's controls load only then.
    Loader {
        id: offlineOverlay
        objectName: "offlineOverlay"
        anchors.fill: parent
        z: 1
        active: view.controller !== null && view.controller.offline !== null
                && (view.controller.offline.mode !== OfflineReading.Online || view.controller.offline.copyPrepared)
        // Also when this view is made over a failed page, as the first tab is shown again.
        function load() {
            if (active && item === null)
                setSource("offline/OfflineOverlay.qml", {controller: view.controller});
        }
        onActiveChanged: load()
        Component.onCompleted: load()
        // Read and compiled on the engine's loader thread once a copy may be due right after
        // the first frame, so that laying the copy out then waits for no file. Made once and
        // owned by this loader: one dropped while still loading broke the app's end (Qt 6.8).
        property Component ahead: null
        readonly property bool aheadDue: view.controller !== null && view.controller.offline !== null
                                         && view.controller.offline.copyDueSoon
        onAheadDueChanged: {
            if (aheadDue && ahead === null)
                ahead = Qt.createComponent("offline/OfflineOverlay.qml", Component.Asynchronous, offlineOverlay);
        }
    }

    // Under the title bar, above the page; loaded when opened, and gone when closed, with
    // the focus back on the page.
    Loader {
        id: findBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // Nothing once closed: a loader keeps the height of the item it had.
        height: item !== null ? item.implicitHeight : 0
        z: 2
        active: view.controller !== null && view.controller.finder !== null && view.controller.finder.open
        onActiveChanged: {
            if (active)
                setSource("reading/FindBar.qml", {finder: view.controller.finder});
            else if (view.controller && view.controller.browser.visible)
                view.controller.browser.forceActiveFocus();
        }
        Component.onCompleted: if (active) setSource("reading/FindBar.qml", {finder: view.controller.finder})
    }

    // Directly under the title bar (and the find bar), over the page and any kept copy.
    LoadingIndicator {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: findBar.bottom
        z: 3
        loading: view.controller !== null && view.controller.browser.loading
        atOnce: view.controller !== null && view.controller.offline.mode === OfflineReading.KeptCopy
    }

    // At the bottom left, or at the top where it would cover the link it names there.
    LinkChip {
        id: linkChip
        readonly property real bottomPlace: view.height - height - AppTheme.snackbarMargin
        readonly property real topPlace: findBar.height + AppTheme.snackbarMargin
        // The link's place in this view: the page starts below the find bar.
        readonly property rect link: view.controller !== null ? view.controller.browser.hoveredLinkArea : Qt.rect(0, 0, 0, 0)
        readonly property real linkTop: link.y + findBar.height
        readonly property bool linkLeft: link.x < AppTheme.snackbarMargin + width
        readonly property bool coversLink: linkLeft && linkTop + link.height > bottomPlace && linkTop < view.height
        readonly property bool coversLinkAtTop: linkLeft && linkTop < topPlace + height && linkTop + link.height > topPlace
        x: AppTheme.snackbarMargin
        y: coversLink && !coversLinkAtTop ? topPlace : bottomPlace
        maximumWidth: view.width - 2 * AppTheme.snackbarMargin
        z: 3
        address: view.controller !== null ? view.controller.browser.hoveredLink : ""
    }
}
