import QtQuick
import QtQuick.Controls.Material
import Quorvel

Label {
    width: parent.width
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.headingSize
    font.weight: Font.Bold
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
