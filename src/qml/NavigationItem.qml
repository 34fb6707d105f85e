import QtQuick
import QtQuick.Controls.Material.impl
import Quorvel

// One item of the bottom navigation bar: an icon above its label, with the Material
// ripple of a tab button. Plain Qt Quick, so the bar costs no style at start-up.
Item {
    id: item

    required property string text
    required property string iconName
    required property bool current
    signal clicked()

    readonly property bool down: pointer.pressed || spaceDown
    property bool spaceDown: false
    // Focus that a key brought is shown; a tap's focus is not, as with the style's buttons.
    property bool pointerFocus: false
    readonly property bool visualFocus: activeFocus && !pointerFocus

    activeFocusOnTab: true
    onActiveFocusChanged: if (!activeFocus) pointerFocus = false

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            pressOrigin.x = 0;
            pressOrigin.y = 0;
            spaceDown = true;
            event.accepted = true;
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && spaceDown) {
            spaceDown = false;
            event.accepted = true;
            clicked();
        }
    }

    // The current tab is not checkable for the pointer (the state decides what is
    // current), but assistive technology hears which tab is current.
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.onPressAction: clicked()

    // The ripple's wave starts from the centre of its anchor (a button's own press point
    // is private): this empty item is moved so that its centre is where the press was.
    Item {
        id: pressOrigin
    }

    Ripple {
        anchors.fill: parent
        clip: true
        pressed: item.down
        anchor: pressOrigin
        active: item.enabled && (item.down || item.visualFocus || pointer.containsMouse)
        color: AppTheme.rippleColor
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => {
            pressOrigin.x = mouse.x - width / 2;
            pressOrigin.y = mouse.y - height / 2;
            item.pointerFocus = !item.activeFocus;
            item.forceActiveFocus(Qt.MouseFocusReason);
        }
        onClicked: item.clicked()
    }

    // Where the style's tab button puts its content: inside a padding of 12.
    Column {
        readonly property color tint: item.current ? AppTheme.primary : AppTheme.inactiveItem
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.iconName
            color: parent.tint
            font.family: AppTheme.iconFont.name
            font.pixelSize: AppTheme.iconSize
            Accessible.ignored: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.text
            textFormat: Text.PlainText
            color: parent.tint
            font.pixelSize: item.current ? AppTheme.activeLabelSize : AppTheme.inactiveLabelSize
            Accessible.ignored: true
        }
    }
}
