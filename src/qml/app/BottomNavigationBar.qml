import QtQuick
import Quorvel

Rectangle {
    id: bar

    required property int currentIndex
    signal tapped(int index)

    implicitHeight: AppTheme.barHeight
    color: AppTheme.surface

    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Бөлімдер")
    readonly property list<string> tabNames: [qsTr("Басты бет"), qsTr("Байланыс")]

    // The soft shadow of a raised bar, drawn as a gradient: the style's elevation
    // effect blurs a layer, which costs a whole frame at start-up without a GPU.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.12) }
        }
    }

    Row {
        anchors.fill: parent

        NavigationItem {
            id: homeItem
            width: parent.width / 2
            height: parent.height
            text: bar.tabNames[0]
            iconName: "home"
            current: bar.currentIndex === 0
            onClicked: bar.tapped(0)
            KeyNavigation.right: contactItem
        }
        NavigationItem {
            id: contactItem
            width: parent.width / 2
            height: parent.height
            text: bar.tabNames[1]
            iconName: "contact_phone"
            current: bar.currentIndex === 1
            onClicked: bar.tapped(1)
            KeyNavigation.left: homeItem
        }
    }
}
