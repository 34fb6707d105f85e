import QtQuick
import QtWebEngine
import Quorvel

// A kept copy of the page, under its banner. The copy runs no script, and a link in it
// is followed by the browser beneath, over the network.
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
    }

    WebEngineView {
        anchors.top: banner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        profile: copyView.profile
        settings.javascriptEnabled: false
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        url: copyView.offline.copyUrl

        onNavigationRequested: request => {
            if (request.url === copyView.offline.copyUrl)
                return;
            request.reject();
            copyView.linkTapped(request.url);
        }
        onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}
    }
}
