import QtQuick
import Norva

// The action row of a grid page's toolbar: the page's import button, Fit
// columns and the Auto-fit on open box, packed from the left. A row too narrow
// for them (a page beside its editor) carries what does not fit on a second
// line, never past its edge under the editor; the page places what follows
// below the row's height. It holds no state: the page gives it the box's value
// and turns each request into an action of its own.
Flow {
    id: actions_row

    // The import button's text ("Import servers").
    property string import_text: ""
    // The page's Auto-fit on open choice.
    property bool fit_on_open: false

    signal import_clicked()
    signal fit_clicked()
    // The box was clicked: `checked` is its new value.
    signal fit_on_open_toggled(bool checked)

    AppButton {
        objectName: "import_button"
        height: 36
        text: actions_row.import_text
        fit_to_label: true
        onClicked: actions_row.import_clicked()
    }

    AppButton {
        objectName: "fit_columns_button"
        height: 36
        text: "Fit columns"
        flat: true
        fit_to_label: true
        onClicked: actions_row.fit_clicked()
    }

    AppCheckBox {
        objectName: "auto_fit_check"
        height: Math.max(36, implicitHeight)
        text: "Auto-fit on open"
        // The page's choice is the source: a click flips `checked`, the page
        // carries it to the window, and the binding stays.
        checked: actions_row.fit_on_open
        onToggled: actions_row.fit_on_open_toggled(checked)
    }
}
