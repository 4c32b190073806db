import QtQuick
import Norva

// One default value of the import dialog: a plain single-line field bound to
// a window text through `value` and `edited`. The placeholder names it while
// it is empty; once filled (the dialog opens with some filled), its short
// `caption` stays at its left edge, so every field still says what it holds.
WindowTextField {
    id: field

    property string caption: ""
    readonly property bool captioned: text !== "" && caption !== ""

    leftPadding: captioned ? caption_text.x + caption_text.implicitWidth + 6 : 10
    Accessible.name: placeholderText

    Text {
        id: caption_text
        objectName: "caption"
        x: 8
        y: (field.height - height) / 2
        visible: field.captioned
        text: field.caption
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 2
        font.weight: 600
        color: AppTheme.secondary_text_color
        // The field's name already says it.
        Accessible.ignored: true
    }
}
