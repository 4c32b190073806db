import QtQuick
import Norva

// One source column of the loaded file: its header, a few of its values and
// the field it goes to. A choice goes to the shell at once; the row shows the
// target its record holds, which the shell's list hands it (after a choice, a
// load or "Auto match").
Rectangle {
    id: row

    required property string header
    required property string examples
    required property int column
    required property int target

    signal target_chosen(int column, int target)

    // The targets' labels as entries standing for their target numbers.
    function target_choices(labels) {
        const out = []
        for (let target = 0; target < labels.length; ++target)
            out.push({ value: target, text: labels[target] })
        return out
    }

    height: 62
    color: AppTheme.surface

    Rectangle {
        objectName: "bottom_line"
        y: 61
        width: row.width
        height: 1
        color: AppTheme.subtle_background
    }

    Text {
        objectName: "header_text"
        x: 8
        y: 8
        width: 210
        text: row.header
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: AppTheme.base_size
        font.weight: 700
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        objectName: "sample_text"
        x: 8
        y: 31
        width: 300
        text: row.examples !== "" ? row.examples : "No sample value"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: AppTheme.base_size - 1
        color: AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    IdChoiceBox {
        id: choice
        objectName: "target_choice"
        // Wide enough for the longest fixed entry ("Suggested field: Cloud Provider").
        x: row.width - 284
        y: 13
        width: 276
        height: 36
        // The same choices for every row: the targets of the loaded kind, each
        // standing for its target number.
        model: row.target_choices(Import.import_target_labels)
        chosen_value: row.target
        onChosen: target => row.target_chosen(row.column, target)
        accessible_label: "Field for column " + row.header
    }
}
