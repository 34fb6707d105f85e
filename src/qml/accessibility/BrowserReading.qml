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

    Loader {
        id: loader
        anchors.fill: parent
        active: ScreenReader.active && room.pageShown
        sourceComponent: PageReadingView { browser: room.controller.browser }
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
        function onHeadingReached(heading) { announcer.say(heading); }
    }

    Announcer { id: announcer }
}
