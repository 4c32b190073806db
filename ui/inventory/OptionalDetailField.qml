import QtQuick
import Norva

// A fact that exists only while it is recorded: no row at all (and no space)
// while its value is empty, so it never reads "Not recorded".
Loader {
    id: optional

    property string label: ""
    property string value: ""

    active: value !== ""
    visible: active
    sourceComponent: DetailField {
        width: optional.width // qmllint disable unqualified
        label: optional.label // qmllint disable unqualified
        value: optional.value // qmllint disable unqualified
    }
}
