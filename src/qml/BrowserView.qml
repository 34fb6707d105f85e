import QtQuick
import Quorvel

// Embeds the controller's one browser while this view exists. The browser outlives
// the view, so showing the first tab again shows the same page without a reload.
Item {
    id: view

    required property BrowserController controller

    Binding {
        target: view.controller ? view.controller.browser : null
        property: "parent"
        value: view
        when: view.controller && !view.controller.fullScreen
        restoreMode: Binding.RestoreNone
    }
}
