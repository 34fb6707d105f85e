import QtQuick
import Quorvel

// What a screen reader reads of the browser: the page's text in order (under the page,
// while a reader runs), and the page's title when it comes back after the app's own page.
Item {
    id: room

    required property BrowserController controller
    readonly property bool pageShown: controller !== null && controller.offline.mode === OfflineReading.Online
    // Set when the app's own page gives way to the page, until the page has loaded.
    property bool comingBack: false
    property bool ownPageShown: false

    onPageShownChanged: {
        if (!pageShown)
            ownPageShown = true;
        else if (ownPageShown)
            comingBack = true;
    }

    // Loaded by address, so that the engine's module loads only with a screen reader.
    Loader {
        id: loader
        anchors.fill: parent
        readonly property bool wanted: ScreenReader.active && room.pageShown
        function load() {
            if (wanted)
                setSource("PageReadingView.qml", {browser: room.controller.browser});
            else
                source = "";
        }
        onWantedChanged: load()
        Component.onCompleted: load()
    }
    Connections {
        target: room.controller ? room.controller.browser : null
        function onLoadingChanged(loadingInfo) {
            if (room.comingBack && room.pageShown && !room.controller.browser.loading) {
                room.comingBack = false;
                announcer.say(room.controller.browser.title);
            }
        }
    }
    Connections {
        target: loader.item
        function onAnnounced(text) { announcer.say(text); }
        function onLinkFollowed(address) { room.controller.followCopyLink(address); }
    }

    Announcer { id: announcer }
}
