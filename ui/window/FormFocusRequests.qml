pragma Singleton
import QtQuick

// An action that opens a side form on a new, empty record (New server, New
// site, New business, the guide's first server) asks here for the form's first
// field to take the keyboard. A form that already showed a new record does not
// change its record, and a form emptied by something else (a switch to the
// hidden list) is not being opened: neither can be told from a record change
// alone (see FormFocus).
QtObject {
    signal first_field_requested()

    function request_first_field() {
        first_field_requested()
    }
}
