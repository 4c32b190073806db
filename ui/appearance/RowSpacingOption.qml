import QtQuick
import QtQuick.Layouts
import Norva

// One row spacing choice, drawn selected while it is the current spacing.
AppButton {
    property int option_index: 0
    property string option_label: ""
    property int current_index: -1

    text: option_label
    accessible_label: "Row spacing: " + option_label
    accessible_checkable: true
    checked: option_index === current_index
    Layout.fillWidth: true
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36
    Layout.minimumHeight: 36
}
