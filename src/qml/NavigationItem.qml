import QtQuick
import QtQuick.Controls.Material
import Quorvel

// One item of the bottom navigation bar: an icon above its label.
TabButton {
    id: item

    required property string iconName
    required property bool current

    checkable: false
    checked: current
    Material.accent: AppTheme.primary
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // The button is not checkable for the pointer (the state decides what is
    // current), but assistive technology hears which tab is current.
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: current

    contentItem: Column {
        readonly property color tint: item.current ? AppTheme.primary : AppTheme.inactiveItem
        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.iconName
            color: parent.tint
            font.family: AppTheme.iconFont.name
            font.pixelSize: AppTheme.iconSize
            Accessible.ignored: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.text
            textFormat: Text.PlainText
            color: parent.tint
            font.pixelSize: item.current ? AppTheme.activeLabelSize : AppTheme.inactiveLabelSize
            Accessible.ignored: true
        }
    }
}
