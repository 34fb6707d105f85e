import QtQuick

// Says a text to a screen reader as it comes, as a notification does: a reader speaks a
// notification when it appears. Nothing is drawn. Out of a reader's tree between times, and
// gone again soon after, so that no notification is left to vanish with its page.
Item {
    id: announcer

    property string message: ""
    property bool speaking: false

    function say(text) {
        if (text === "")
            return;
        visible = false;
        // In the tree before it appears, or its appearance goes untold.
        speaking = true;
        message = text;
        visible = true;
        hide.restart();
    }

    visible: false
    width: 1
    height: 1
    Accessible.role: Accessible.Notification
    Accessible.name: message
    Accessible.ignored: !speaking

    Timer {
        id: hide
        interval: 1000
        onTriggered: {
            announcer.visible = false;
            announcer.speaking = false;
        }
    }
}
