import QtQuick
import Norva

// Where the window's messages are heard: one alert node that comes up with
// each new message (see Announcer), fed by every status line and message of
// the window. The status lines themselves stay status bars, which a screen
// reader reads when asked; saying each message here, once, keeps the places
// that repeat the window's status line from saying it twice.
//
// The node draws nothing; it needs a size of its own to count as showing.
Item {
    id: region

    width: 1
    height: 1

    Item {
        objectName: "announcement"
        anchors.fill: parent
        visible: Announcer.showing
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Announcer.text
    }

    // The window's status line, every outcome written to it (a repeat too);
    // a line emptied takes the alert down with it. The Appearance dialog's
    // footer repeats this line's outcome (and, on Cancel, puts back the one it
    // showed before, which is no news), so it is not said a second time.
    Connections {
        target: App
        function onStatus_reported() {
            Announcer.say(App.status_text)
        }
        function onStatus_textChanged() {
            if (App.status_text === "")
                Announcer.say("")
        }
    }

    Connections {
        target: Import
        function onImport_statusChanged() {
            Announcer.say(Import.import_status !== "" ? Import.import_status : Import.import_refusal_text)
        }
        function onImport_refusal_textChanged() {
            if (Import.import_status === "")
                Announcer.say(Import.import_refusal_text)
        }
    }

    // The map's summary belongs to the Connections page: the Businesses page
    // shows the line for its own outcomes only. A change of the line (a
    // rebuild's summary) is said, and so is each outcome of an action, the
    // same words again included; both in one turn are one message.
    Connections {
        target: Relationships
        function onConnections_messageChanged() {
            region.say_relationships_message()
        }
        function onConnections_message_reported() {
            region.say_relationships_message()
        }
    }

    function say_relationships_message() {
        const message = Relationships.connections_message
        if (message === Relationships.connections_map_summary
                && Math.abs(App.current_page - Page.Connections) >= 1e-6)
            return
        Announcer.say(message)
    }

    // A copy is heard by what was copied ("Copied address"), never by the
    // text itself, which may be anything the user keeps.
    Connections {
        target: Clipboard
        function onCopy_reported(what) {
            Announcer.say(what === "" ? "Copied" : "Copied " + what)
        }
    }

    Connections {
        target: Ports
        function onPorts_messageChanged() {
            Announcer.say(Ports.ports_message)
        }
    }

    // The restore dialog's question is heard whole when it is asked, as its
    // message is when it comes.
    Connections {
        target: Workspace
        function onRestore_messageChanged() {
            Announcer.say(Workspace.restore_message)
        }
        function onRestore_confirmingChanged() {
            if (Workspace.restore_confirming)
                Announcer.say(Workspace.restore_question)
        }
    }
}
