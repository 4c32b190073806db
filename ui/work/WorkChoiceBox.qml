import QtQuick
import Norva

// One of the Work area's fixed enumerations (types, statuses, filters, sort
// orders): its texts in the order of their codes, the chosen code from an area
// property, and each pick reported as a code through `chosen` (the property
// stays the source).
IdChoiceBox {
    property var labels: []
    property int chosen_code: 0

    model: labels.map((text, code) => ({ value: code, text: text }))
    chosen_value: chosen_code
}
