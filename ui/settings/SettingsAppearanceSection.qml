import QtQuick
import Norva

// The Appearance section: heading, hint, the appearance choices and the
// "Show full cell text on hover" check box, stacked 12 px apart inside 20 px
// of padding. The hint keeps at least its two-line place and the choices at
// least G + 220; more of either (a narrow window, the Large text size) makes
// the section taller instead of overlapping what follows.
Rectangle {
    id: section

    readonly property real b: AppTheme.base_size
    readonly property real growth: 10 * (b - 11)
    readonly property real inner_width: width - 40
    readonly property real hint_height: Math.max(2 * b + 12, hint.implicitHeight)
    readonly property real choices_height: Math.max(220 + growth, choices.content_height)
    readonly property real extra_height: (hint_height - (2 * b + 12)) + (choices_height - (220 + growth))

    height: 396 + growth + extra_height
    color: AppTheme.surface

    Column {
        x: 20
        y: 20
        width: section.inner_width
        spacing: 12

        PanelTitle {
            objectName: "heading"
            width: section.inner_width
            height: section.b + 15
            text: "Appearance"
            font.pixelSize: section.b + 5
        }

        Text {
            id: hint
            objectName: "hint"
            width: section.inner_width
            height: section.hint_height
            text: "Choose an option and see it here immediately. You can also open Appearance from any tab."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: AppTheme.muted_text
            font.pixelSize: section.b
            Accessible.role: Accessible.StaticText
            Accessible.name: "Choose an option and see it here immediately. You can also open Appearance from any tab."
        }

        AppearanceChoices {
            id: choices
            objectName: "choices"
            width: section.inner_width
            height: section.choices_height
            theme_index: App.theme_index
            font_size_step: App.font_size_step
            table_density: App.table_density
            onTheme_index_edited: value => App.theme_index = value
            onFont_size_step_edited: value => App.font_size_step = value
            onTable_density_edited: value => App.table_density = value
            onChoice_changed: Appearance.preview_changed()
        }

        Item {
            objectName: "check_row"
            width: section.inner_width
            height: 36
            AppCheckBox {
                objectName: "show_cell_text"
                width: Math.max(Math.min(maximum_width, section.inner_width), Math.max(minimum_width, 0))
                height: 32
                text: "Show full cell text on hover"
                checked: App.show_cell_tooltips
                onToggled: App.show_cell_tooltips = checked
            }
        }
    }
}
