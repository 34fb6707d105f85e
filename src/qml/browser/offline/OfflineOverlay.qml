import QtQuick
import Quorvel

// Over the engine's page while the page cannot be shown: the kept copy of the page, the
// app's own offline page, or its page for another failure. A copy laid out in advance
// waits here unseen, and untouchable, until it is shown.
LightMaterial {
    id: overlay

    required property WebEngineController controller

    // Opacity, not visibility: the engine lays out and paints only a view it is told is shown.
    readonly property bool outOfSight: controller.offline.mode === OfflineReading.Online
    opacity: outOfSight ? 0 : 1
    enabled: !outOfSight

    Loader {
        anchors.fill: parent
        sourceComponent: overlay.controller.offline.mode === OfflineReading.KeptCopy
                         || overlay.controller.offline.copyPrepared ? keptCopy : offlinePage
    }

    // Made when due: out of the tree, and out of screen readers' reach, until then.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.snackbarMargin
        active: overlay.controller.offline.newerReady
        sourceComponent: NewerVersionSnackbar {
            onShowRequested: overlay.controller.offline.showNewer()
        }
    }

    Component {
        id: keptCopy
        KeptCopyView {
            offline: overlay.controller.offline
            profile: overlay.controller.copyProfile
            onLinkTapped: address => overlay.controller.followCopyLink(address)
        }
    }
    Component {
        id: offlinePage
        OfflinePage {
            readonly property bool failed: overlay.controller.offline.mode === OfflineReading.Failed
            iconName: failed ? "error_outline" : "cloud_off"
            title: overlay.controller.offline.failureTitle
            cause: overlay.controller.offline.failureCause
            retryShown: overlay.controller.offline.canRetry
            onRetry: overlay.controller.offline.retry()
        }
    }
}
