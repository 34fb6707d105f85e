import QtQuick
import Quorvel

Item {
    id: screen

    readonly property BrowserController controller: screenState.webViewController

    MainScreenState { id: screenState }

    required property KeptWindow keptWindow
    // The bars keep their place while hidden, so the browser's size never changes.
    property bool barsShown: true

    BackAction { onTriggered: screenState.backAction() }
    ReaderKeys { onTriggered: action => screenState.readerAction(action) }

    Connections {
        target: screenState
        function onLeaveRequested() { screen.Window.window.close(); }
        function onWindowFullScreenToggleRequested() { screen.keptWindow.toggleFullScreen(); }
    }

    // The page of each tab; only the current one is in the screen. The contact page is
    // loaded by address, so its controls load when it is first shown.
    readonly property list<Component> pages: [
        Component { BrowserView { controller: screen.controller } },
        Component { Loader { source: "../contact/ContactPage.qml" } }
    ]

    // Retries over a missing network wait while the reader cannot see the browser.
    Binding {
        target: screen.controller ? screen.controller.offline : null
        property: "active"
        value: screenState.selectedIndex === 0 && screen.Window.visibility !== Window.Hidden
               && screen.Window.visibility !== Window.Minimized
    }

    TitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        // Decided once the screen has a height: the browser's first size is its size.
        visible: screen.height === 0 || screen.height >= AppTheme.titleBarRoom
        height: visible ? implicitHeight : 0
        opacity: screen.barsShown ? 1 : 0
    }

    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: bottomBar.top
        sourceComponent: screen.pages[screenState.selectedIndex]
    }

    // Over the page, just above the bottom bar; the full-screen page covers it. Loaded
    // with the first download.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: AppTheme.snackbarMargin
        active: screen.controller !== null && screen.controller.downloads.status !== Downloads.None
        onActiveChanged: if (active) setSource("../browser/downloads/DownloadSnackbar.qml", {downloads: screen.controller.downloads})
    }

    // What the app cannot keep this run, told once, after the first frame; a download's
    // snackbar takes its place.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.margins: AppTheme.snackbarMargin
        active: screen.barsShown && KeptData.notice !== "" && (screen.controller === null || screen.controller.downloads.status === Downloads.None)
        onActiveChanged: if (active) setSource("NoticeSnackbar.qml", {text: KeptData.notice})
    }

    // The tab taken, heard with its state and place: a reader (Orca 43) speaks a page tab's
    // name and role alone, and Qt tells no change of a tab's selected state.
    Announcer { id: tabTaken }
    Connections {
        target: screenState
        function onSelectedIndexChanged() {
            tabTaken.say(qsTr("%1, таңдалған, %2 ішінен %3").arg(bottomBar.tabNames[screenState.selectedIndex])
                         .arg(bottomBar.tabNames.length).arg(screenState.selectedIndex + 1));
        }
    }

    BottomNavigationBar {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        opacity: screen.barsShown ? 1 : 0
        currentIndex: screenState.selectedIndex
        onTapped: index => screenState._onItemTapped(index)
    }
}
