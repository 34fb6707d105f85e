import QtQuick
import QtQuick.Controls.Material
import Quorvel

ApplicationWindow {
    id: appWindow
    width: 420
    height: 860
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: Site.name
    color: AppTheme.surface

    // Light whatever the desktop asks for.
    Material.theme: Material.Light
    Material.primary: AppTheme.legacyPrimary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.surface
    Material.foreground: AppTheme.surfaceText

    KeptWindow {
        id: keptWindow
        window: appWindow
    }

    MainScreen {
        id: mainScreen
        keptWindow: keptWindow
        anchors.fill: parent
        enabled: !fullScreenPage.visible
    }

    FullScreenPage {
        id: fullScreenPage
        anchors.fill: parent
        controller: mainScreen.controller
    }
}
