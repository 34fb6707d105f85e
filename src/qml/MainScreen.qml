import QtQuick
import QtQuick.Controls.Material
import Quorvel

Page {
    id: screen

    readonly property BrowserController controller: screenState.webViewController

    MainScreenState { id: screenState }

    required property KeptWindow keptWindow

    BackAction { onTriggered: screenState.backAction() }
    ReaderKeys { onTriggered: action => screenState.readerAction(action) }

    Connections {
        target: screenState
        function onLeaveRequested() { screen.Window.window.close(); }
        function onWindowFullScreenToggleRequested() { screen.keptWindow.toggleFullScreen(); }
    }

    // The page of each tab; only the current one is in the screen.
    readonly property list<Component> pages: [
        Component { BrowserView { controller: screen.controller } },
        Component { ContactPage {} }
    ]

    // Retries over a missing network wait while the reader cannot see the browser.
    Binding {
        target: screen.controller ? screen.controller.offline : null
        property: "active"
        value: screenState.selectedIndex === 0 && screen.Window.visibility !== Window.Hidden
               && screen.Window.visibility !== Window.Minimized
    }

    header: TitleBar {}

    Loader {
        anchors.fill: parent
        sourceComponent: screen.pages[screenState.selectedIndex]
    }

    // Over the page, just above the bottom bar; the full-screen page covers it.
    DownloadSnackbar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.snackbarMargin
        downloads: screen.controller ? screen.controller.downloads : null
    }

    footer: BottomNavigationBar {
        currentIndex: screenState.selectedIndex
        onTapped: index => screenState._onItemTapped(index)
    }
}
