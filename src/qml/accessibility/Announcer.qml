import QtQuick

// Says a text to a screen reader as it comes, as a notification does: a reader speaks a
// notification when it appears. Nothing is drawn. Gone again soon after, so that no
// notification is left to vanish with the page it was on.
Item {
    id: announcer

    property string message: ""

    function say(text) {
        if (text === "")
            return;
        visible = false;
        message = text;
        visible = true;
        hide.restart();
    }

    visible: false
    width: 1
    height: 1
    Accessible.role: Accessible.Notification
    Accessible.name: message

    Timer {
        id: hide
        interval: 1000
        onTriggered: announcer.visible = false
    }
}
