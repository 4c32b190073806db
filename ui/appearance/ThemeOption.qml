import QtQuick
import QtQuick.Layouts
import Norva

// One colour theme choice with a bar of the theme's colour; drawn selected
// while it is the current theme.
AppButton {
    id: option

    property int option_index: 0
    property string option_label: ""
    property int current_index: -1

    readonly property var swatches: ["#183c32", "#285a98", "#b99357", "#000000", "#34485c"]

    // The button shows the theme's full name, the one a screen reader hears,
    // so what is seen and what is heard never differ.
    text: option_label
    accessible_label: "Color: " + option_label
    accessible_checkable: true
    checked: option_index === current_index
    swatch_color: swatches[option_index] ?? "transparent"
    Layout.fillWidth: true
    Layout.preferredHeight: 52
    Layout.maximumHeight: 52
    Layout.minimumHeight: 52
}
