import QtQuick
import Norva

// Marks a form field refused while the window's status line reports the
// refusal of that field (`App.status_field` names it by `key`): its node then
// reports the invalid state and says the error as its description. Changing
// the refused text clears the mark, since what was refused is gone; typing
// it back brings the mark back until the next outcome. Placed inside the
// field.
//
// A form with a message line of its own (the Ports dialog's) gives its
// refusal, the field it names and whether it is one instead of the status
// line's, sets `follows_status_line` to false and calls `outcome_reported()`
// on each of its outcomes.
QtObject {
    id: report

    required property TextInput field
    required property string key
    property bool follows_status_line: true
    property bool refusing: App.status_is_error
    property string refused_field: App.status_field
    property string refusal: App.status_text
    // The field's text and the refusal when the refusal was last reported: a
    // later message of another kind on the same line is not about the field.
    property string refused_text: ""
    property string reported_refusal: ""
    property bool was_refused: false

    readonly property string error: was_refused && refusing && refused_field === key
                                    && refusal === reported_refusal
                                    && field.text === refused_text ? refusal : ""

    onErrorChanged: Announcer.set_field_error(field, error)

    function outcome_reported() {
        was_refused = key !== "" && refusing && refused_field === key
        if (was_refused) {
            refused_text = field.text
            reported_refusal = refusal
        }
    }

    readonly property Connections outcomes: Connections {
        target: App
        enabled: report.follows_status_line
        function onStatus_reported() {
            report.outcome_reported()
        }
    }
}
