import QtQuick
import Norva

// One read-only fact of the record details: a caption above the value, both
// wrapped to the field's width (a long name breaks inside itself rather than
// pass the edge, where no one could read or scroll to it); the value reads
// "Not recorded" while it is empty. Texts are shown exactly as stored. It asks
// for the width of its texts on one line and is as tall as both wrapped at
// the width given.
Item {
    id: field

    property string label: ""
    property string value: ""

    readonly property string shown_value: value === "" ? "Not recorded" : value

    implicitWidth: Math.max(caption.implicitWidth, value_text.implicitWidth)
    implicitHeight: caption.height + 3 + value_text.height

    Text {
        id: caption
        objectName: "caption"
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 1
        width: field.width
        color: AppTheme.secondary_text_color
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: value_text
        objectName: "value"
        y: caption.height + 3
        width: field.width
        text: field.shown_value
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size
        color: AppTheme.text_color
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
