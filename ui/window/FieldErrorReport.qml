import QtQuick
import Norva

// Marks a form field refused while the window's status line reports the
// refusal of that field (`App.status_field` names it by `key`): its node then
// reports the invalid state and says the error as its description. Changing
// the refused text clears the mark, since what was refused is gone; typing
// it back brings the mark back until the next outcome. Placed inside the
// field.
QtObject {
    id: report

    required property TextInput field
    required property string key
    // The field's text when its refusal was last reported.
    property string refused_text: ""
    property bool was_refused: false

    readonly property string error: was_refused && App.status_is_error
                                    && App.status_field === key
                                    && field.text === refused_text ? App.status_text : ""

    onErrorChanged: Announcer.set_field_error(field, error)

    readonly property Connections outcomes: Connections {
        target: App
        function onStatus_reported() {
            report.was_refused = report.key !== "" && App.status_is_error
                                 && App.status_field === report.key
            if (report.was_refused)
                report.refused_text = report.field.text
        }
    }
}
