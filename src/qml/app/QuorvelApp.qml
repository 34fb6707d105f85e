import QtQuick
import Quorvel

// The furniture is plain Qt Quick: the style's controls load only with the parts that
// use them, after the browser has started.
Window {
    id: appWindow
    width: 420
    height: 860
    // Room for the tabs and some page: a phone's compositor may give less than a desktop
    // would (its keyboard up, sideways), and a window larger than its room hides the tabs.
    minimumWidth: 320
    minimumHeight: 160
    visible: true
    title: Site.name
    color: AppTheme.surface

    // The first frame holds up the browser's start, and drawing the bars in it would
    // build their shaders on the spot: it shows the surface alone. The bars follow once
    // the browser's first navigation has started: drawn before, they held it up, since
    // the software renderer draws on the thread the engine starts it from.
    property bool firstFrameShown: false
    Connections {
        target: appWindow
        enabled: !appWindow.firstFrameShown
        function onFrameSwapped() { appWindow.firstFrameShown = true; }
    }
    property bool browserStarted: mainScreen.controller === null
    Connections {
        target: mainScreen.controller ? mainScreen.controller.browser : null
        enabled: !appWindow.browserStarted
        function onLoadingChanged() { appWindow.browserStarted = true; }
    }

    KeptWindow {
        id: keptWindow
        window: appWindow
    }

    // Above an on-screen keyboard: the page shrinks, and its focused field is scrolled
    // back into view (FocusedFieldInView), which the engine does not do itself.
    KeyboardRoom {
        id: keyboardRoom
        window: appWindow
    }

    MainScreen {
        id: mainScreen
        keptWindow: keptWindow
        barsShown: appWindow.firstFrameShown && appWindow.browserStarted
        anchors.fill: parent
        anchors.bottomMargin: keyboardRoom.height
        enabled: !fullScreenPage.visible
    }

    FullScreenPage {
        id: fullScreenPage
        anchors.fill: parent
        controller: mainScreen.controller
    }
}
