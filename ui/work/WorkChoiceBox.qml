import QtQuick
import Norva

// One of the Work area's fixed enumerations (types, statuses, filters, sort
// orders): its texts in the order of their codes, the chosen code from an area
// property, and each pick reported as a code through `chosen` (the property
// stays the source).
IdChoiceBox {
    id: box

    property var labels: []
    property int chosen_code: 0
    // Wide enough for its longest label beside the arrow, in the current text
    // size: a box given this width never cuts an entry short.
    readonly property real fitted_width: {
        let widest = 0
        for (const label of labels)
            widest = Math.max(widest, metrics.advanceWidth(label))
        return Math.ceil(widest) + leftPadding + rightPadding + text_left_inset
               + text_right_inset + 2
    }

    FontMetrics {
        id: metrics
        font: box.font
    }

    model: labels.map((text, code) => ({ value: code, text: text }))
    chosen_value: chosen_code
}
