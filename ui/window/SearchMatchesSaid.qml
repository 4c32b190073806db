import QtQuick
import Norva

// Says how many rows a search leaves ("3 matches"), once the typing in the
// search field has settled, so a screen reader's user learns what the
// keystrokes did without leaving the field. Only the user's own typing
// counts (the field has the focus); a text the page puts back says nothing.
// Placed inside the search field, with the shown rows' count.
QtObject {
    id: said

    required property TextInput field
    required property int matches
    // How long the field must stay unchanged: a reader that spoke on every
    // keystroke would talk over the typing.
    property int settle_ms: 700

    function message() {
        if (field.text === "")
            return matches === 1 ? "1 shown" : matches + " shown"
        if (matches === 0)
            return "No matches"
        return matches === 1 ? "1 match" : matches + " matches"
    }

    readonly property Timer settle: Timer {
        interval: said.settle_ms
        onTriggered: Announcer.say(said.message())
    }

    readonly property Connections typing: Connections {
        target: said.field
        function onTextChanged() {
            if (said.field.activeFocus)
                said.settle.restart()
        }
    }
}
