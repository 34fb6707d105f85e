import QtQuick
import QtQuick.Controls.Material
import Quorvel

// A Material 3 snackbar for the latest download: its progress, then what became of it.
// Several downloads share it; it hides itself a few seconds after the end.
LightMaterial {
    id: snackbar

    required property Downloads downloads
    property bool dismissed: false

    readonly property bool running: downloads && downloads.status === Downloads.Running
    readonly property bool finished: downloads && downloads.status === Downloads.Finished

    visible: downloads !== null && downloads.status !== Downloads.None && !dismissed
    implicitHeight: Math.max(AppTheme.snackbarHeight, message.implicitHeight + 2 * AppTheme.snackbarPadding)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.snackbarRadius
        color: AppTheme.inverseSurface
    }

    Connections {
        target: snackbar.downloads
        function onChanged() {
            snackbar.dismissed = false;
            hideTimer.restart();
        }
    }

    Timer {
        id: hideTimer
        interval: AppTheme.snackbarShownMs
        running: snackbar.visible && !snackbar.running && !action.activeFocus && !action.hovered
        onTriggered: snackbar.dismissed = true
    }

    Label {
        id: message
        anchors.left: parent.left
        anchors.right: action.visible ? action.left : parent.right
        anchors.leftMargin: AppTheme.inset
        anchors.rightMargin: action.visible ? 0 : AppTheme.inset
        anchors.verticalCenter: parent.verticalCenter
        text: {
            if (!snackbar.downloads)
                return "";
            switch (snackbar.downloads.status) {
            case Downloads.Running: return qsTr("Жүктеліп жатыр: %1").arg(snackbar.downloads.fileName);
            case Downloads.Finished: return qsTr("Жүктелді: %1").arg(snackbar.downloads.fileName);
            case Downloads.Failed: return qsTr("Жүктелмеді: %1").arg(snackbar.downloads.fileName);
            default: return "";
            }
        }
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: AppTheme.inverseSurfaceText
        font.pixelSize: AppTheme.bodySize
        Accessible.ignored: true
    }

    Button {
        id: action
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.snackbarPadding / 2
        anchors.verticalCenter: parent.verticalCenter
        visible: snackbar.finished
        width: Math.max(implicitWidth, AppTheme.touchTarget)
        height: Math.max(implicitHeight, AppTheme.touchTarget)
        flat: true
        text: qsTr("Ашу")
        font.capitalization: Font.MixedCase
        Material.foreground: AppTheme.inversePrimary
        Accessible.name: text
        onClicked: {
            snackbar.downloads.openFinished();
            snackbar.dismissed = true;
        }
    }

    ProgressBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.snackbarRadius
        visible: snackbar.running
        indeterminate: snackbar.running && snackbar.downloads.progress < 0
        value: snackbar.running ? Math.max(0, snackbar.downloads.progress) : 0
        Material.accent: AppTheme.inversePrimary
        Accessible.name: message.text
    }
}
