import QtQuick
import Quorvel

// One item of the bottom navigation bar: an icon above its label, with the Material
// state layer and press wave of a tab button. Plain Qt Quick, so the bar costs no style
// at start-up.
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
            wave.originX = width / 2;
            wave.originY = height / 2;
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

    // The style's state layer and press wave, drawn with plain items: the style's own
    // ripple is drawn out of place by Qt Quick's software renderer.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            anchors.fill: parent
            color: AppTheme.rippleColor
            visible: item.enabled && (item.down || item.visualFocus || pointer.containsMouse)
        }
        Rectangle {
            id: wave
            property real originX: item.width / 2
            property real originY: item.height / 2
            readonly property real reach: Math.hypot(Math.max(originX, item.width - originX),
                                                     Math.max(originY, item.height - originY))
            x: originX - reach
            y: originY - reach
            width: 2 * reach
            height: 2 * reach
            radius: reach
            color: AppTheme.rippleColor
            scale: 0
            opacity: 0
        }
        NumberAnimation {
            id: spread
            target: wave
            property: "scale"
            from: 0.2
            to: 1
            duration: 225
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: fade
            target: wave
            property: "opacity"
            to: 0
            duration: 150
        }
    }
    onDownChanged: {
        if (down) {
            fade.stop();
            wave.opacity = 1;
            spread.restart();
        } else {
            fade.start();
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => {
            wave.originX = mouse.x;
            wave.originY = mouse.y;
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
