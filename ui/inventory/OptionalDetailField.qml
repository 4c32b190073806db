import QtQuick
import Norva

// A fact that exists only while it is recorded: no row at all (and no space)
// while its value is empty, so it never reads "Not recorded". The field takes
// the slot's width; its texts are bound in from here.
Loader {
    id: optional

    property string label: ""
    property string value: ""

    active: value !== ""
    visible: active
    sourceComponent: DetailField {}

    Binding {
        target: optional.item
        property: "label"
        value: optional.label
    }
    Binding {
        target: optional.item
        property: "value"
        value: optional.value
    }
}
