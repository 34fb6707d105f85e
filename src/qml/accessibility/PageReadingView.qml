import QtQuick
import QtWebEngine
import Quorvel

// The page's text, a block a line, for a screen reader to read in order with a caret: the
// engine's tree gives a reader's caret nothing to move through (its text comes as names
// of labels). Lies under the page, where the page is drawn, and exists while a reader
// runs; the keyboard's focus comes here when a page has loaded, and Tab goes on into the
// page for its links and buttons. H and Shift+H move to the next and the previous heading.
// Made only while the page itself is shown (BrowserReading), and read from a page that has
// loaded: never from the engine's error page under the app's own.
ReadingSurface {
    id: reading

    required property WebEngineView browser

    signal headingReached(string heading)

    readonly property ReadingText page: ReadingText {}

    function read() {
        if (browser.loading)
            return;
        const address = browser.url;
        browser.runJavaScript(`({
            lines: document.body ? document.body.innerText.split('\\n') : [],
            headings: Array.from(document.querySelectorAll('h1, h2, h3, h4, h5, h6'), h => h.innerText)
        })`, WebEngineScript.ApplicationWorld, result => {
            if (browser.url !== address || !result)
                return;
            page.setPage(result.lines, result.headings);
            const focused = Window.activeFocusItem;
            if (focused === null || focused === Window.contentItem || browser.activeFocus)
                forceActiveFocus(Qt.OtherFocusReason);
        });
    }

    function moveTo(position) {
        if (position < 0)
            return;
        cursorPosition = position;
        headingReached(page.lineAt(position));
    }

    text: page.text
    name: browser.title
    activeFocusOnTab: text !== ""
    Accessible.role: Accessible.EditableText
    Accessible.name: name

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_H || (event.modifiers & ~Qt.ShiftModifier) !== Qt.NoModifier)
            return;
        event.accepted = true;
        moveTo(event.modifiers & Qt.ShiftModifier ? page.headingBefore(cursorPosition) : page.headingAfter(cursorPosition));
    }

    Connections {
        target: reading.browser
        function onLoadingChanged(loadingInfo) {
            if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
                reading.read();
        }
    }
    Component.onCompleted: read()
}
