import QtQuick
import QtQuick.Controls.Material
import Quorvel

// Fixed text: the inset stays outside the scrolling area. H and Shift+H move the keyboard
// to the next and the previous heading, as a screen reader's heading keys do on a page
// (a reader in the desktop's mode for an app has none of its own).
LightMaterial {
    id: page

    function headings() {
        return Array.from(lines.children).filter(item => item instanceof ContactHeading);
    }
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_H || (event.modifiers & ~Qt.ShiftModifier) !== Qt.NoModifier)
            return;
        const all = Array.from(lines.children);
        const here = all.indexOf(Window.activeFocusItem);
        const back = (event.modifiers & Qt.ShiftModifier) !== 0;
        const next = back ? headings().reverse().find(item => here < 0 || all.indexOf(item) < here)
                          : headings().find(item => all.indexOf(item) > here);
        if (next) {
            next.forceActiveFocus(Qt.OtherFocusReason);
            event.accepted = true;
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: AppTheme.inset
        clip: true
        contentHeight: lines.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        // A picture of the scroll position only: nothing a screen reader would read out.
        ScrollIndicator.vertical: ScrollIndicator { Accessible.ignored: true }

        Column {
            id: lines
            width: parent.width

            ContactHeading { text: qsTr("Редакция мекенжайы:") }
            ContactLine { content: qsTr("050000, Алматы қаласы, Абай көшесі, 10/2.") }
            Item { width: 1; height: AppTheme.inset }
            ContactHeading { text: qsTr("Байланыс телефоны:") }
            ContactLine {
                content: "8 (7272) 12-34-56."
                addressText: "8 (7272) 12-34-56"
                address: "tel:+77272123456" // a leading 8 is Kazakhstan's +7
            }
            ContactLine {
                content: "E-mail: info@quorvel.kz"
                addressText: "info@quorvel.kz"
                address: "mailto:info@quorvel.kz"
            }
            Item { width: 1; height: AppTheme.inset }
            ContactHeading { text: qsTr("Жарнама бөлімі:") }
            ContactLine {
                content: "8 701 123 45 67"
                addressText: content
                address: "tel:+77011234567"
            }
            ContactLine {
                content: "E-mail: ads@quorvel.kz"
                addressText: "ads@quorvel.kz"
                address: "mailto:ads@quorvel.kz"
            }
        }
    }
}
