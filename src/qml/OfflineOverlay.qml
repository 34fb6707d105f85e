import QtQuick
import Quorvel

// Over the engine's error page while there is no network: the kept copy of the page, or
// the app's own offline page.
LightMaterial {
    id: overlay

    required property WebEngineController controller
    // A link in a kept copy, to be followed over the network.
    signal linkTapped(url address)

    Loader {
        anchors.fill: parent
        sourceComponent: overlay.controller.offline.mode === OfflineReading.KeptCopy ? keptCopy : offlinePage
    }

    Component {
        id: keptCopy
        KeptCopyView {
            offline: overlay.controller.offline
            profile: overlay.controller.copyProfile
            onLinkTapped: address => overlay.linkTapped(address)
        }
    }
    Component {
        id: offlinePage
        OfflinePage { onRetry: overlay.controller.offline.retry() }
    }
}
