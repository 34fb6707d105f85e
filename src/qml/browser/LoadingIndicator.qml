import QtQuick
import Quorvel

// The Material 3 linear progress indicator, indeterminate, for a page that takes its
// time. Drawn only once a load has lasted 0.4 s, so a fast load never draws it; at once
// over a kept copy shown while the page loads.
Item {
    id: indicator

    required property bool loading
    property bool atOnce: false
    property bool shown: false

    objectName: "loadingIndicator"
    implicitHeight: 4
    clip: true
    visible: shown

    Timer {
        interval: 400
        running: indicator.loading && !indicator.shown
        onTriggered: indicator.shown = true
    }
    onLoadingChanged: if (!loading) shown = false
    onAtOnceChanged: if (atOnce && loading) shown = true

    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Жүктеліп жатыр")

    Rectangle {
        anchors.fill: parent
        color: AppTheme.primaryContainer
    }
    Rectangle {
        id: bar
        height: parent.height
        width: parent.width * 0.4
        radius: height / 2
        color: AppTheme.primary
        NumberAnimation on x {
            running: indicator.shown
            from: -bar.width
            to: indicator.width
            duration: 1200
            loops: Animation.Infinite
            easing.type: Easing.InOutQuad
        }
    }
}
