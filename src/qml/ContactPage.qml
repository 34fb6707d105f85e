import QtQuick
import QtQuick.Controls.Material
import Quorvel

// Fixed text: the inset stays outside the scrolling area.
Item {
    Flickable {
        anchors.fill: parent
        anchors.margins: AppTheme.inset
        clip: true
        contentHeight: lines.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: lines
            width: parent.width

            ContactHeading { text: "Редакция мекенжайы:" }
            ContactLine { text: "050000, Алматы қаласы, Абай көшесі, 10/2." }
            Item { width: 1; height: AppTheme.inset }
            ContactHeading { text: "Байланыс телефоны:" }
            ContactLine { text: "8 (7272) 12-34-56." }
            ContactLine { text: "E-mail: info@quorvel.kz" }
            Item { width: 1; height: AppTheme.inset }
            ContactHeading { text: "Жарнама бөлімі:" }
            ContactLine { text: "8 701 123 45 67" }
            ContactLine { text: "E-mail: ads@quorvel.kz" }
        }
    }
}
