pragma Singleton
import QtQuick

// The app's one palette and metrics: the Material 3 baseline light scheme.
QtObject {
    readonly property color legacyPrimary: "#2196F3"
    readonly property color primary: "#6750A4"
    readonly property color primaryText: "#FFFFFF"
    readonly property color surface: "#FEF7FF"
    readonly property color surfaceText: "#1D1B20"
    readonly property color inactiveItem: Qt.rgba(0, 0, 0, 0.54)
    // The style's light ripple, for the plain items that draw one.
    readonly property color rippleColor: "#10000000"
    readonly property color surfaceContainer: "#F3EDF7"
    // The primary colour at 30 % over the surface, behind selected text.
    readonly property color selection: "#D5C9EA"
    readonly property color surfaceVariantText: "#49454F"
    readonly property color inverseSurface: "#322F35"
    readonly property color inverseSurfaceText: "#F5EFF7"
    readonly property color inversePrimary: "#D0BCFF"
    readonly property color primaryContainer: "#EADDFF"
    readonly property color outlineVariant: "#CAC4D0"
    readonly property color surfaceContainerHigh: "#ECE6F0"

    readonly property FontLoader iconFont: FontLoader {
        source: "qrc:/qt/qml/Quorvel/fonts/MaterialIcons-Regular.ttf"
    }

    readonly property int barHeight: 56
    // The shortest window with a title bar: shorter (a phone sideways, its keyboard up), it
    // gives way, so that the page keeps its room and the tabs stay on screen.
    readonly property int titleBarRoom: 400
    // The least a finger can hit, either way.
    readonly property int touchTarget: 48
    // Below a selection by touch: its handles hang there.
    readonly property int touchHandleRoom: 24
    readonly property int inset: 16
    readonly property int titleSize: 22
    readonly property int bodySize: 14
    readonly property int bodyLineHeight: 20
    readonly property int headingSize: 16
    readonly property int iconSize: 24
    readonly property int activeLabelSize: 14
    readonly property int inactiveLabelSize: 12
    readonly property int smallSize: 12
    readonly property int largeIconSize: 48
    readonly property int bannerHeight: 32
    readonly property int snackbarHeight: 48
    readonly property int snackbarPadding: 12
    readonly property int snackbarRadius: 4
    readonly property int snackbarMargin: 8
    readonly property int snackbarShownMs: 6000
    readonly property int menuRadius: 4
    readonly property int menuElevation: 3
    readonly property int dialogRadius: 28
    readonly property int dialogElevation: 6
    readonly property int dialogPadding: 24
    readonly property int dialogTitleSize: 24
    readonly property int dialogMargin: 24
    readonly property int dialogMaxWidth: 560
}
