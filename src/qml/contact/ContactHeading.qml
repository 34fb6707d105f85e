import QtQuick
import Quorvel

// A heading a reader hears by its text, reached by H and Shift+H (ContactPage), not by Tab.
ReadingSurface {
    width: parent.width
    height: label.height
    heading: true
    name: text
    activeFocusOnTab: false
    Accessible.role: Accessible.Heading
    Accessible.name: text

    Text {
        id: label
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: parent.text
        color: AppTheme.surfaceText
        font.family: "Roboto"
        font.pixelSize: AppTheme.headingSize
        font.weight: Font.Bold
        Accessible.ignored: true
    }
}
