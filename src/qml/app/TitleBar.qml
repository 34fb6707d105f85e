import QtQuick
import Quorvel

Rectangle {
    implicitHeight: AppTheme.barHeight
    color: AppTheme.surface

    Text {
        anchors.left: parent.left
        anchors.leftMargin: AppTheme.inset
        anchors.verticalCenter: parent.verticalCenter
        text: Site.name
        textFormat: Text.PlainText
        color: AppTheme.surfaceText
        // As the style's labels have it: Roboto where it is installed.
        font.family: "Roboto"
        font.pixelSize: AppTheme.titleSize
        font.weight: Font.Normal
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
