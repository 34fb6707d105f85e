import QtQuick
import Quorvel

// Where the link under the pointer (or with the keyboard's focus) leads, once it has
// stayed there 0.3 s; gone as soon as it leaves the link.
Rectangle {
    id: chip

    required property url address
    property bool shown: false

    objectName: "linkChip"
    visible: shown && address.toString() !== ""
    implicitHeight: 32
    implicitWidth: Math.min(label.implicitWidth + 2 * AppTheme.inset, maximumWidth)
    property real maximumWidth: 400
    radius: 8
    color: AppTheme.surfaceContainer
    border.color: AppTheme.outlineVariant

    Timer {
        id: delay
        interval: 300
        onTriggered: chip.shown = true
    }
    onAddressChanged: {
        if (address.toString() === "") {
            delay.stop();
            shown = false;
        }
        else if (!shown)
            delay.restart();
    }

    // Screen readers say where a link leads themselves; a hidden chip is no node.
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
    Accessible.ignored: !visible

    // Plain text in the style's font, not the style's label: the chip is made with the
    // browser, and the style's plugin would load on the start path.
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: AppTheme.inset
        anchors.rightMargin: AppTheme.inset
        verticalAlignment: Text.AlignVCenter
        text: ShownAddress.fitted(chip.address, font, chip.maximumWidth - 2 * AppTheme.inset)
        textFormat: Text.PlainText
        color: AppTheme.surfaceVariantText
        font.family: "Roboto"
        font.pixelSize: AppTheme.smallSize
        Accessible.ignored: true // the chip says it
    }
}
