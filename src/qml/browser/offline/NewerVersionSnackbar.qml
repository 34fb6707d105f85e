import QtQuick
import QtQuick.Controls.Material
import Quorvel

// A Material 3 snackbar over a kept copy the reader has started reading: the live page
// has loaded beneath it, and takes the copy's place when the reader asks.
LightMaterial {
    id: snackbar

    signal showRequested()

    implicitHeight: Math.max(AppTheme.snackbarHeight, message.implicitHeight + 2 * AppTheme.snackbarPadding)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.snackbarRadius
        color: AppTheme.inverseSurface
    }

    Label {
        id: message
        anchors.left: parent.left
        anchors.right: action.left
        anchors.leftMargin: AppTheme.inset
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Жаңа нұсқасы дайын")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppTheme.inverseSurfaceText
        font.pixelSize: AppTheme.bodySize
        Accessible.ignored: true
    }

    Button {
        id: action
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.snackbarPadding / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(implicitWidth, AppTheme.touchTarget)
        height: Math.max(implicitHeight, AppTheme.touchTarget)
        flat: true
        text: qsTr("Көрсету")
        font.capitalization: Font.MixedCase
        Material.foreground: AppTheme.inversePrimary
        Accessible.name: text
        onClicked: snackbar.showRequested()
        // Enter too, as on the app's other controls; the style's button takes Space alone.
        Keys.onReturnPressed: snackbar.showRequested()
        Keys.onEnterPressed: snackbar.showRequested()
    }
}
