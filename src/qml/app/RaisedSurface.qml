import QtQuick
import Quorvel

// A raised Material surface with its shadow, drawn with plain items: the style's
// elevation effect is a shader, which Qt Quick's software renderer does not draw at all,
// and the surface under it with it.
Item {
    id: surface

    property alias color: face.color
    property real radius: 0
    // How far the shadow reaches, in pixels: 3 for a menu, 6 for a dialog.
    property int elevation: 3

    // Rings of faint black, each a pixel wider than the last and a little lower: darkest
    // at the edge, fading out, as a blurred shadow does.
    Repeater {
        model: surface.elevation
        Rectangle {
            required property int index
            readonly property int spread: index + 1
            x: -spread
            y: -spread + Math.ceil(surface.elevation / 3)
            width: surface.width + 2 * spread
            height: surface.height + 2 * spread
            radius: surface.radius + spread
            color: Qt.rgba(0, 0, 0, 0.2 / surface.elevation)
        }
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: surface.radius
    }
}
