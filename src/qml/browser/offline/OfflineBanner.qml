import QtQuick
import QtQuick.Controls.Material
import Quorvel

// A thin line over a kept copy: no network, and when the copy was saved.
Rectangle {
    id: banner

    property alias text: label.text
    // On screen, not laid out out of sight ahead of time: heard as it comes into view.
    property bool shown: true

    implicitHeight: AppTheme.bannerHeight
    color: AppTheme.surfaceContainer

    Announcer { id: announcer }
    onShownChanged: if (shown) announcer.say(text)
    Component.onCompleted: if (shown) announcer.say(text)

    Label {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: AppTheme.inset
        anchors.rightMargin: AppTheme.inset
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppTheme.surfaceVariantText
        font.pixelSize: AppTheme.smallSize
        Accessible.role: Accessible.StaticText
    }
}
