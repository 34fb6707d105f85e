import QtQuick
import QtQuick.Controls.Material
import Quorvel

// A Material 3 snackbar with one message and no action, in the download snackbar's
// place and look; it hides itself after the snackbars' time.
LightMaterial {
    id: snackbar

    required property string text
    property bool dismissed: false

    visible: text !== "" && !dismissed
    implicitHeight: Math.max(AppTheme.snackbarHeight, message.implicitHeight + 2 * AppTheme.snackbarPadding)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.snackbarRadius
        color: AppTheme.inverseSurface
    }

    Timer {
        interval: AppTheme.snackbarShownMs
        running: snackbar.visible
        onTriggered: snackbar.dismissed = true
    }

    Label {
        id: message
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: AppTheme.inset
        anchors.rightMargin: AppTheme.inset
        anchors.verticalCenter: parent.verticalCenter
        text: snackbar.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.inverseSurfaceText
        font.pixelSize: AppTheme.bodySize
        Accessible.ignored: true
    }
}
