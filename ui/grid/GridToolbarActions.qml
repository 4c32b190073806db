import QtQuick
import QtQuick.Layouts
import Norva

// The action row of a grid page's toolbar: the page's import button, Fit
// columns, the Auto-fit on open box and a filler to the row's end. It holds
// no state: the page gives it the box's value and turns each request into an
// action of its own.
RowLayout {
    id: actions_row

    // The import button's text ("Import servers").
    property string import_text: ""
    // The page's Auto-fit on open choice.
    property bool fit_on_open: false

    signal import_clicked()
    signal fit_clicked()
    // The box was clicked: `checked` is its new value.
    signal fit_on_open_toggled(bool checked)

    height: 36

    AppButton {
        objectName: "import_button"
        Layout.preferredHeight: 36
        text: actions_row.import_text
        fit_to_label: true
        onClicked: actions_row.import_clicked()
    }

    AppButton {
        objectName: "fit_columns_button"
        Layout.preferredHeight: 36
        text: "Fit columns"
        flat: true
        fit_to_label: true
        onClicked: actions_row.fit_clicked()
    }

    AppCheckBox {
        objectName: "auto_fit_check"
        Layout.preferredHeight: Math.max(36, implicitHeight)
        text: "Auto-fit on open"
        // The page's choice is the source: a click flips `checked`, the page
        // carries it to the window, and the binding stays.
        checked: actions_row.fit_on_open
        onToggled: actions_row.fit_on_open_toggled(checked)
    }

    Item {
        objectName: "actions_filler"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
        Layout.preferredHeight: 36
    }
}
