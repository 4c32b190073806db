import QtQuick
import Norva

// A drop-down whose entries are window texts and whose chosen value is one of
// them. A value that is none of the rows shows as it is and stays until an
// entry is picked; a pick reports the picked text for the embedder to write
// back.
IdChoiceBox {
    id: choice

    property var rows: []
    property string value: ""

    signal picked(string label)

    model: (rows || []).map(label => ({ value: label, text: label }))
    chosen_value: value
    fallback_text: value
    onChosen: label => choice.picked(label)
}
