import QtQuick
import QtQuick.Controls.Material
import Quorvel

// The app's own page for a page that cannot load: without a network and never kept, or
// for another failure, in place of the engine's page.
Rectangle {
    id: page

    required property string iconName
    required property string title
    required property string cause
    required property bool retryShown
    signal retry()

    color: AppTheme.surface

    // The browser under it takes no input while this covers it.
    MouseArea { anchors.fill: parent }

    // Heard as it comes, and the keyboard on its first control.
    property string arrived: ""
    function arrive() {
        if (arrived === title)
            return;
        arrived = title;
        announcer.say(title);
        if (retryShown)
            retryButton.forceActiveFocus(Qt.OtherFocusReason);
    }
    Component.onCompleted: arrive()
    onTitleChanged: arrive()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.inset, 360)
        spacing: AppTheme.inset

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.iconName
            color: AppTheme.surfaceVariantText
            font.family: AppTheme.iconFont.name
            font.pixelSize: AppTheme.largeIconSize
            Accessible.ignored: true
        }
        // Plain text: the style's label would tell assistive technology it is static text.
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.title
            textFormat: Text.PlainText
            color: AppTheme.surfaceText
            font.family: "Roboto"
            font.pixelSize: AppTheme.titleSize
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.cause
            textFormat: Text.PlainText
            color: AppTheme.surfaceVariantText
            font.pixelSize: AppTheme.bodySize
            lineHeight: AppTheme.bodyLineHeight
            lineHeightMode: Text.FixedHeight
        }
        Button {
            id: retryButton
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.retryShown
            width: Math.max(implicitWidth, AppTheme.touchTarget)
            height: Math.max(implicitHeight, AppTheme.touchTarget)
            text: qsTr("Қайталау")
            font.capitalization: Font.MixedCase
            highlighted: true
            Material.accent: AppTheme.primary
            Accessible.name: text
            onClicked: page.retry()

            // The Material 3 filled button in plain items, at the style's size: the style
            // draws its fill through an elevation effect, which the software renderer
            // leaves out.
            background: Rectangle {
                implicitWidth: 64
                implicitHeight: retryButton.Material.buttonHeight
                radius: height / 2
                color: AppTheme.primary

                // The state layer: white over the fill, for the pointer, a key's focus, a press.
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppTheme.primaryText
                    opacity: retryButton.down ? 0.12 : retryButton.hovered || retryButton.visualFocus ? 0.08 : 0
                }
            }
        }
    }

    // After the page's own texts, which a reader meets first.
    Announcer { id: announcer }
}
