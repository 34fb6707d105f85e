import QtQuick
import QtQuick.Controls.Material
import Quorvel

// A thin line over a kept copy: no network, and when the copy was saved.
Rectangle {
    property alias text: label.text

    implicitHeight: AppTheme.bannerHeight
    color: AppTheme.surfaceContainer

    // Heard as it comes.
    Announcer { id: announcer }
    Component.onCompleted: announcer.say(text)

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
