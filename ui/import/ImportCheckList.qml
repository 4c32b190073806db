import QtQuick
import Norva

// A list of what the check of a loaded table found (its problems, or the
// first rows as they will be stored): a caption row, then one line per row of
// `rows` with the fields `columns` names (see ImportCheckListView).
Rectangle {
    id: frame

    // The rows, a RowListModel whose rows carry `sentence` and the fields of `columns`.
    property var rows: null
    // [{ field, caption, width }], left to right; the last one takes what is left.
    property var columns: []
    // What a screen reader calls the list.
    property string list_name: ""

    readonly property alias list: view
    // The columns with their places: [{ field, caption, x, width }].
    readonly property var laid_out: {
        const out = []
        let x = 8
        for (let i = 0; i < columns.length; ++i) {
            const last = i === columns.length - 1
            const width = last ? Math.max(0, frame.width - x - 8) : columns[i].width
            out.push({ field: columns[i].field, caption: columns[i].caption, x: x, width: width })
            x += width + 8
        }
        return out
    }

    color: AppTheme.surface
    border.width: 1
    border.color: AppTheme.subtle_background

    Item {
        id: captions
        objectName: "captions"
        x: 1
        y: 1
        width: frame.width - 2
        height: AppTheme.base_size + 12

        Repeater {
            model: frame.laid_out
            Text {
                required property var modelData
                x: modelData.x
                y: 6
                width: modelData.width
                text: modelData.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: AppTheme.base_size - 1
                font.weight: 700
                color: AppTheme.secondary_text_color
                // The list items say each value with its meaning; the captions
                // would only repeat it.
                Accessible.ignored: true
            }
        }
    }

    ImportCheckListView {
        id: view
        objectName: "check_list"
        x: 1
        y: captions.y + captions.height
        width: frame.width - 2
        height: Math.max(0, frame.height - y - 1)
        model: frame.rows
        laid_out: frame.laid_out
        Accessible.name: frame.list_name
    }
}
