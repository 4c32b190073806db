import QtQuick
import QtQuick.Controls
import Norva

// One source column of the loaded file: its header, a few of its values and
// the field it goes to. A choice goes to the shell at once; the row keeps
// showing it until the list hands it a new record (a load or "Auto match").
Rectangle {
    id: row

    required property string header
    required property string examples
    required property int column
    required property int target

    signal target_chosen(int column, int target)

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

    ComboBox {
        id: choice
        objectName: "target_choice"
        x: row.width - 250
        y: 13
        width: 242
        height: 36
        // The same choices for every row: the targets of the loaded kind.
        model: Import.import_target_labels
        // The Basic style draws the entry under the pointer in the highlighted
        // text colour on the window's light colour, both white in the light
        // themes: keep that entry's text readable.
        palette.highlightedText: AppTheme.text_color
        currentIndex: row.target
        onActivated: index => row.target_chosen(row.column, index)
    }
}
