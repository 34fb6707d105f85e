import QtQuick
import QtQuick.Controls.Material
import Quorvel

// Find in the page: a field that searches as the reader types, the result ("2/5",
// "Табылмады"), previous and next, and close. The keys typed here never reach the page.
LightMaterial {
    id: bar

    required property PageFinder finder

    objectName: "findBar"
    implicitHeight: AppTheme.barHeight
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Беттен іздеу")

    // Enter and Shift+Enter, as F3 and Shift+F3.
    function step(event) {
        if (event.modifiers & Qt.ShiftModifier)
            finder.previous();
        else
            finder.next();
    }

    Component.onCompleted: focusField()
    function focusField() {
        field.forceActiveFocus();
        field.selectAll();
    }
    Connections {
        target: bar.finder
        function onFocusRequested() { bar.focusField(); }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceContainer
    }

    TextField {
        id: field
        anchors.left: parent.left
        anchors.right: result.left
        anchors.leftMargin: AppTheme.inset
        anchors.rightMargin: AppTheme.inset / 2
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(implicitHeight, AppTheme.touchTarget)
        placeholderText: qsTr("Беттен іздеу")
        text: bar.finder.text
        onTextEdited: bar.finder.text = text
        selectByMouse: true
        Accessible.name: placeholderText
        // A search entry for an on-screen keyboard: words as typed, each letter searched at
        // once (a prediction would hold it back), and a search key in place of Enter.
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch

        Keys.onReturnPressed: event => bar.step(event)
        Keys.onEnterPressed: event => bar.step(event)
        Keys.onEscapePressed: bar.finder.close()
    }

    Label {
        id: result
        anchors.right: previous.left
        anchors.verticalCenter: parent.verticalCenter
        text: bar.finder.result
        textFormat: Text.PlainText
        color: AppTheme.surfaceVariantText
        font.pixelSize: AppTheme.bodySize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: text === ""
    }

    component IconButton: ToolButton {
        required property string iconName
        text: iconName
        font.family: AppTheme.iconFont.name
        font.pixelSize: AppTheme.iconSize
        font.capitalization: Font.MixedCase
        focusPolicy: Qt.NoFocus
        width: Math.max(implicitWidth, AppTheme.touchTarget)
        height: Math.max(implicitHeight, AppTheme.touchTarget)
        anchors.verticalCenter: parent.verticalCenter
    }

    IconButton {
        id: previous
        anchors.right: next.left
        iconName: "keyboard_arrow_up"
        enabled: bar.finder.text !== ""
        Accessible.name: qsTr("Алдыңғы")
        onClicked: bar.finder.previous()
    }
    IconButton {
        id: next
        anchors.right: close.left
        iconName: "keyboard_arrow_down"
        enabled: bar.finder.text !== ""
        Accessible.name: qsTr("Келесі")
        onClicked: bar.finder.next()
    }
    IconButton {
        id: close
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.inset / 2
        iconName: "close"
        Accessible.name: qsTr("Жабу")
        onClicked: bar.finder.close()
    }
}
