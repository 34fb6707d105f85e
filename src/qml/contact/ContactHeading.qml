import QtQuick
import Quorvel

// Plain text: the style's label would tell assistive technology it is static text.
Text {
    width: parent.width
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: AppTheme.surfaceText
    font.family: "Roboto"
    font.pixelSize: AppTheme.headingSize
    font.weight: Font.Bold
    Accessible.role: Accessible.Heading
    Accessible.name: text
    // Reached by H and Shift+H (ContactPage), not by Tab.
    Accessible.focusable: true
}
