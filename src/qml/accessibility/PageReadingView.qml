import QtQuick
import QtWebEngine
import Quorvel

// The page's text, a block a line, for a screen reader to read in order with a caret: the
// engine's tree gives a reader's caret nothing to move through (its text comes as names
// of labels). Lies under the page, where the page is drawn, and exists while a reader
// runs. The keyboard comes here with each page that loads; Tab goes on into the page.
// H and Shift+H move by heading (1 to 6 by level), K and Shift+K by link, L and Shift+L by
// list, each going round at the ends with a word that says so; Return follows the link at
// the caret, else its line's. The page's later changes come in where they are, the page on
// screen follows where the reader reads, and each line lies where the page shows it. Read from a page that has loaded: never
// from the engine's error page under the app's own.
ReadingSurface {
    id: reading

    required property WebEngineView browser

    // A text to say now (where a move went, the title of a page that came).
    signal announced(string text)
    signal linkFollowed(url address)

    readonly property ReadingText page: ReadingText {}
    property int shownBlock: -1

    function read(fresh) {
        if (browser.loading)
            return;
        const address = browser.url;
        browser.runJavaScript(page.script + `\nquorvelReading.read(${!fresh})`, WebEngineScript.ApplicationWorld, result => {
            if (browser.url !== address || !result)
                return;
            const before = text;
            const caret = cursorPosition;
            page.setPage(result.blocks);
            replaceText(page.text, fresh ? 0 : page.keptPosition(before, caret));
            if (!fresh)
                return;
            shownBlock = -1;
            // Where the reader is already, the page's title tells them it came.
            if (activeFocus)
                announced(browser.title);
            else if (!takesText(Window.activeFocusItem))
                forceActiveFocus(Qt.OtherFocusReason);
        });
    }

    // A field the reader types into keeps the keyboard.
    function takesText(item) {
        return item !== null && item !== reading && item.hasOwnProperty("selectedText");
    }

    // To a start found, or round from the other end, said with the word for that.
    function moveTo(position, roundPosition, roundWord, say) {
        if (position < 0 && roundPosition < 0)
            return;
        const round = position < 0;
        cursorPosition = round ? roundPosition : position;
        const what = say(cursorPosition);
        announced(round ? roundWord + ". " + what : what);
    }
    function step(forward, after, before, say) {
        const top = qsTr("Бет басынан"), bottom = qsTr("Бет соңынан");
        if (forward)
            moveTo(after(cursorPosition), after(-1), top, say);
        else
            moveTo(before(cursorPosition), before(text.length + 1), bottom, say);
    }

    name: browser.title
    // Each line where the page shows its block (the view scrolls and zooms it), in its language.
    linePlaces: page.places
    placesScale: browser.zoomFactor
    placesOffset: browser.scrollPosition
    lineLanguages: page.languages
    activeFocusOnTab: text !== ""
    Accessible.role: Accessible.EditableText
    Accessible.name: name

    Keys.onPressed: event => {
        if ((event.modifiers & ~Qt.ShiftModifier) !== Qt.NoModifier)
            return;
        const forward = !(event.modifiers & Qt.ShiftModifier);
        const line = position => page.lineAt(position);
        if (event.key === Qt.Key_H)
            step(forward, at => page.headingAfter(at), at => page.headingBefore(at), line);
        else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_6 && event.modifiers === Qt.NoModifier)
            step(true, at => page.headingAfter(at, event.key - Qt.Key_0), at => page.headingBefore(at, event.key - Qt.Key_0), line);
        else if (event.key === Qt.Key_K)
            step(forward, at => page.linkAfter(at), at => page.linkBefore(at), position => page.linkTextAt(position));
        else if (event.key === Qt.Key_L)
            step(forward, at => page.listAfter(at), at => page.listBefore(at), line);
        else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && event.modifiers === Qt.NoModifier
                 && page.linkAt(cursorPosition).toString() !== "")
            linkFollowed(page.linkAt(cursorPosition));
        else
            return;
        event.accepted = true;
    }

    // The page on screen shows the block being read.
    function show(position) {
        const block = page.blockAt(position);
        if (block < 0 || block === shownBlock)
            return;
        shownBlock = block;
        browser.runJavaScript(`globalThis.quorvelReading && quorvelReading.show(${block})`, WebEngineScript.ApplicationWorld);
    }
    // Tab from here into the page: the engine focuses the page's first link but tells a
    // reader of its document alone, so the link is focused again once the page has the focus,
    // and is told by its name.
    onActiveFocusChanged: if (!activeFocus) Qt.callLater(() => {
        if (browser.activeFocus)
            browser.runJavaScript(`setTimeout(() => {
                const focused = document.activeElement;
                if (focused && focused !== document.body) {
                    focused.blur();
                    focused.focus();
                }
            }, 100)`, WebEngineScript.ApplicationWorld);
    })
    onReadAt: position => show(position)
    onCursorPositionChanged: show(cursorPosition)

    Connections {
        target: reading.browser
        function onLoadingChanged(loadingInfo) {
            if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
                reading.read(true);
        }
    }
    // What a page adds or changes after its load, looked for while it is not loading.
    Timer {
        interval: 1000
        repeat: true
        running: !reading.browser.loading
        onTriggered: reading.read(false)
    }
    Component.onCompleted: read(true)
}
