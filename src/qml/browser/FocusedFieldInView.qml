import QtQuick
import QtWebEngine
import Quorvel

// When a keyboard takes room from the page, the page's focused field is brought back into
// view, as a phone's browser does: the engine only shrinks the page. The keyboard is Qt's
// own input panel, or a compositor's (a phone shell's), which makes the window shorter.
// The page may learn its new size only after this script has run: the field is brought
// into view now, and again at the page's next resize within a second.
KeyboardRoom {
    id: room

    required property WebEngineView view

    window: view.Window.window
    function bringFocusedField() {
        if (view.activeFocus)
            view.runJavaScript(`(() => {
                const bring = () => {
                    const field = document.activeElement;
                    if (field && field !== document.body && field !== document.documentElement)
                        field.scrollIntoView({block: 'nearest', inline: 'nearest'});
                };
                bring();
                addEventListener('resize', bring, {once: true});
                setTimeout(() => removeEventListener('resize', bring), 1000);
            })()`, WebEngineScript.ApplicationWorld);
    }
    onHeightChanged: if (height > 0) bringFocusedField()
    property real lastViewHeight: view.height
    // A property: this type takes no children.
    readonly property Connections viewShrinks: Connections {
        target: room.view
        function onHeightChanged() {
            if (room.view.height < room.lastViewHeight)
                room.bringFocusedField();
            room.lastViewHeight = room.view.height;
        }
    }
}
