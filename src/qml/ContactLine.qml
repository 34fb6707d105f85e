import QtQuick
import QtQuick.Controls.Material
import Quorvel

Label {
    width: parent.width
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.bodySize
    lineHeight: AppTheme.bodyLineHeight
    lineHeightMode: Text.FixedHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
