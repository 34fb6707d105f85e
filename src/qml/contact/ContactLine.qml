import QtQuick
import QtQuick.Controls.Material
import Quorvel

// One line of the contact page, selectable and copyable. Its address, if it has one,
// opens the desktop's mail program or dialler on a tap, or on Enter once reached by Tab.
// A finger's target is the whole line, at least 48 tall; a long press selects a word and
// offers the copy.
TextEdit {
    id: line

    required property string content
    property string address: ""
    // The part of the line that is the address, shown as a link.
    property string addressText: ""

    readonly property int addressAt: address ? content.indexOf(addressText) : -1

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    width: parent.width
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    activeFocusOnTab: address !== ""
    topPadding: address ? Math.max(0, Math.ceil((AppTheme.touchTarget - contentHeight) / 2)) : 0
    bottomPadding: topPadding
    // Kept while the menu has the focus.
    persistentSelection: selectionMenu.item !== null && selectionMenu.item.visible
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.RichText
    color: AppTheme.surfaceText
    selectionColor: AppTheme.selection
    selectedTextColor: AppTheme.surfaceText
    font.pixelSize: AppTheme.bodySize
    text: {
        const style = "line-height:" + AppTheme.bodyLineHeight + "px";
        if (addressAt < 0)
            return "<div style='" + style + "'>" + escaped(content) + "</div>";
        return "<div style='" + style + "'>" + escaped(content.slice(0, addressAt))
            + "<a href='" + address + "' style='color:" + AppTheme.primary + "; text-decoration:none'>"
            + escaped(addressText) + "</a>" + escaped(content.slice(addressAt + addressText.length)) + "</div>";
    }

    onLinkActivated: link => Qt.openUrlExternally(link)
    Keys.onReturnPressed: Qt.openUrlExternally(address)
    Keys.onEnterPressed: Qt.openUrlExternally(address)

    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        // The line's own, so a finger's tap on the address opens it once.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            if (line.address !== "")
                Qt.openUrlExternally(line.address);
            line.deselect();
        }
        onLongPressed: {
            line.forceActiveFocus(Qt.MouseFocusReason);
            line.cursorPosition = line.positionAt(point.position.x, point.position.y);
            line.selectWord();
            if (selectionMenu.item === null)
                selectionMenu.setSource("../browser/reading/TextSelectionMenu.qml", {target: line});
            selectionMenu.item.popup(line, point.position.x, line.height);
        }
    }
    Loader { id: selectionMenu }

    HoverHandler {
        cursorShape: line.hoveredLink ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    // A link is named by its address as shown, and nothing more: a reader also reads the
    // line's text, and would hear the address twice.
    Accessible.role: address ? Accessible.Link : Accessible.StaticText
    Accessible.name: address ? addressText : content
}
