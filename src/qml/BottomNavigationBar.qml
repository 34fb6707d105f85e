import QtQuick
import QtQuick.Controls.Material
import Quorvel

Pane {
    id: bar

    required property int currentIndex
    signal tapped(int index)

    implicitHeight: AppTheme.barHeight
    padding: 0
    Material.background: AppTheme.surface
    Material.elevation: 8

    Row {
        anchors.fill: parent

        NavigationItem {
            id: homeItem
            width: parent.width / 2
            height: parent.height
            text: "Басты бет"
            iconName: "home"
            current: bar.currentIndex === 0
            onClicked: bar.tapped(0)
            KeyNavigation.right: contactItem
        }
        NavigationItem {
            id: contactItem
            width: parent.width / 2
            height: parent.height
            text: "Байланыс"
            iconName: "contact_phone"
            current: bar.currentIndex === 1
            onClicked: bar.tapped(1)
            KeyNavigation.left: homeItem
        }
    }
}
