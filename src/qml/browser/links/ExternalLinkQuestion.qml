import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Quorvel

// A Material 3 dialog that asks before an address is handed to another program. Closing
// it in any way but "Ашу" opens nothing; the safe answer has the focus, so Enter and Esc
// both give it.
Dialog {
    id: question

    required property ExternalLinks links

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * AppTheme.dialogMargin, AppTheme.dialogMaxWidth)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: AppTheme.dialogPadding
    topPadding: AppTheme.inset
    bottomPadding: 0

    Material.theme: Material.Light
    Material.accent: AppTheme.primary
    Material.foreground: AppTheme.surfaceText

    // Its name for screen readers, on the dialog's own item (a dialog by its type).
    Binding {
        target: question.contentItem.parent
        property: "Accessible.name"
        value: title.text
    }

    background: RaisedSurface {
        color: AppTheme.surfaceContainerHigh
        radius: AppTheme.dialogRadius
        elevation: AppTheme.dialogElevation
    }

    header: Label {
        id: title
        text: qsTr("Бұл сілтеме басқа бағдарламада ашылады")
        wrapMode: Text.Wrap
        leftPadding: AppTheme.dialogPadding
        rightPadding: AppTheme.dialogPadding
        topPadding: AppTheme.dialogPadding
        color: AppTheme.surfaceText
        font.pixelSize: AppTheme.dialogTitleSize
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The address as it is handed over, in at most four lines.
    contentItem: Label {
        objectName: "linkQuestionAddress"
        text: ShownAddress.fitted(question.links.asked, font, question.availableWidth, 4)
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: AppTheme.surfaceVariantText
        font.pixelSize: AppTheme.bodySize
        lineHeight: AppTheme.bodyLineHeight
        lineHeightMode: Text.FixedHeight
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        padding: AppTheme.dialogPadding
        spacing: AppTheme.snackbarMargin
        background: null

        Button {
            id: cancel
            text: qsTr("Бас тарту")
            flat: true
            focus: true
            font.capitalization: Font.MixedCase
            Material.foreground: AppTheme.primary
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Keys.onReturnPressed: question.reject()
            Keys.onEnterPressed: question.reject()
        }
        Button {
            text: qsTr("Ашу")
            flat: true
            font.capitalization: Font.MixedCase
            Material.foreground: AppTheme.primary
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Keys.onReturnPressed: question.accept()
            Keys.onEnterPressed: question.accept()
        }
    }

    onAccepted: links.open()
    // Esc, "Бас тарту", or the dialog going away with the page: nothing opens.
    onClosed: links.dismiss()
    Component.onCompleted: {
        open();
        cancel.forceActiveFocus();
    }
}
