import QtQuick
import QtQuick.Controls.Material
import Quorvel

// The actions on text of the app's own selected by touch, as the page's menu offers
// them for the page's text.
Menu {
    id: menu

    required property TextEdit target

    Material.theme: Material.Light
    Material.background: AppTheme.surfaceContainer
    Material.foreground: AppTheme.surfaceText

    // The style's size, the Material 3 look, the same under either renderer.
    background: RaisedSurface {
        implicitWidth: 200
        implicitHeight: menu.Material.menuItemHeight
        color: AppTheme.surfaceContainer
        radius: AppTheme.menuRadius
        elevation: AppTheme.menuElevation
    }
    Binding {
        target: menu.contentItem.parent
        property: "Accessible.name"
        value: qsTr("Мәтін мәзірі")
    }

    component Action: MenuItem {
        height: Math.max(implicitHeight, AppTheme.touchTarget)
        font.capitalization: Font.MixedCase
        Accessible.role: Accessible.MenuItem
        Accessible.name: text
    }
    Action {
        text: qsTr("Көшіру")
        enabled: menu.target.selectedText !== ""
        onTriggered: menu.target.copy()
    }
    Action {
        text: qsTr("Барлығын белгілеу")
        // The menu stays for the copy that usually follows.
        onTriggered: {
            menu.target.selectAll();
            Qt.callLater(menu.open);
        }
    }
}
