import QtQuick
import QtWebEngine
import Quorvel

// A kept copy of the page, under its banner. The copy runs no script, and a link in it
// is the controller's to follow, by the rule of a link in the live page.
Item {
    id: copyView

    required property OfflineReading offline
    required property QtObject profile
    signal linkTapped(url address)

    OfflineBanner {
        id: banner
        anchors.left: parent.left
        anchors.right: parent.right
        text: copyView.offline.banner
        shown: copyView.offline.mode === OfflineReading.KeptCopy
    }

    // The copy's text for a screen reader, as the live page's (under the copy, where it is drawn).
    Loader {
        anchors.fill: copy
        z: -1
        active: ScreenReader.active && copyView.offline.mode === OfflineReading.KeptCopy
        sourceComponent: PageReadingView {
            browser: copy
            onAnnounced: text => announcer.say(text)
            onLinkFollowed: address => copyView.linkTapped(address)
        }
    }
    Announcer { id: announcer }

    WebEngineView {
        id: copy
        objectName: "keptCopy"
        anchors.top: banner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        profile: copyView.profile
        settings.javascriptEnabled: false
        settings.localContentCanAccessFileUrls: false
        // Out of screen readers' reach while laid out out of sight.
        Accessible.ignored: copyView.offline.mode !== OfflineReading.KeptCopy
        // Each copy as it comes: a link followed in one shows the next page's copy here.
        function showCopy() {
            shown = false;
            if (copyView.offline.copyDocument !== "")
                loadHtml(copyView.offline.copyDocument, copyView.offline.copyAddress);
        }
        Component.onCompleted: showCopy()
        Connections {
            target: copyView.offline
            function onCopyChanged() { copy.showCopy(); }
        }

        // The copy itself loads; anything it would navigate to goes to the controller.
        property bool shown: false
        onLoadingChanged: loadingInfo => shown = shown || loadingInfo.status === WebEngineView.LoadSucceededStatus
        onNavigationRequested: request => {
            if (!shown)
                return;
            request.reject();
            if (request.isMainFrame)
                copyView.linkTapped(request.url);
        }
        onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}

        // The reader has started reading: a live page that loads meanwhile waits for their word.
        onScrollPositionChanged: copyView.offline.reportCopyScroll(scrollPosition)
        // The engine's own menu and strip are English: the copy shows neither.
        onContextMenuRequested: request => {
            request.accepted = true;
            copyView.offline.copyTouched();
        }
        onTouchSelectionMenuRequested: request => {
            request.accepted = true;
            copyView.offline.copyTouched();
        }
        // The copy runs no script of its own; the app's world still reads its selection.
        Connections {
            target: copyView.offline
            function onCopySelectionCheckRequested() {
                copy.runJavaScript("String(getSelection()) !== ''", WebEngineScript.ApplicationWorld,
                                   selected => copyView.offline.reportCopySelection(selected === true));
            }
        }
    }
}
