import QtQuick
import Quorvel

// Covers the whole window, bars included, while the page shows something full screen.
Rectangle {
    id: page

    required property BrowserController controller

    color: "black"
    visible: controller && controller.fullScreen

    Binding {
        target: page.controller ? page.controller.browser : null
        property: "parent"
        value: page
        when: page.visible
        restoreMode: Binding.RestoreNone
    }
}
