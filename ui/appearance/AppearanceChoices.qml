import QtQuick
import QtQuick.Layouts
import Norva

// The colour theme, text size and row spacing choices with a live preview,
// hosted by the Settings page and the Appearance popup. The host binds the
// three values to the window's and writes back what the user picks (the
// *_edited signals); `choice_changed` follows every pick, also of the value
// already chosen.
//
// Up to 750 px of width the preview stands under the choices; wider, the
// choices take 55 % and the preview a column to their right.
Item {
    id: panel

    property int theme_index: 0
    property int font_size_step: 2
    property int table_density: 1

    signal theme_index_edited(int value)
    signal font_size_step_edited(int value)
    signal table_density_edited(int value)
    signal choice_changed()

    readonly property bool wide: width > 750
    readonly property real choices_width: wide ? width * 0.55 : width
    readonly property real preview_row_height: table_density === 0 ? 34 : table_density === 1 ? 42 : 50
    // What the choices column needs; a host that gives less lets it run over.
    readonly property real content_height: choices.implicitHeight

    readonly property var theme_names: ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
    readonly property var spacing_names: ["Compact", "Comfy", "Roomy"]

    function choose_theme(index) {
        theme_index_edited(index)
        choice_changed()
    }
    function choose_spacing(index) {
        table_density_edited(index)
        choice_changed()
    }
    function choose_step(step) {
        font_size_step_edited(step)
        choice_changed()
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        font.weight: 650
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Column {
        id: choices
        objectName: "choices_column"
        width: panel.choices_width
        spacing: 8

        Caption {
            objectName: "theme_caption"
            width: panel.choices_width
            text: "Color theme"
        }

        RowLayout {
            objectName: "theme_row"
            width: panel.choices_width
            height: 52
            spacing: 8
            Repeater {
                model: panel.theme_names
                ThemeOption {
                    required property int index
                    required property string modelData
                    objectName: "theme_" + index
                    option_index: index
                    option_label: modelData
                }
                // Each option shows the panel's theme and hands its click to the panel.
                onItemAdded: (index, item) => {
                    const option = item as ThemeOption
                    option.current_index = Qt.binding(() => panel.theme_index)
                    option.clicked.connect(() => panel.choose_theme(index))
                }
            }
        }

        Caption {
            objectName: "text_size_caption"
            width: panel.choices_width
            text: {
                const step = Math.min(Math.max(panel.font_size_step, 1), 3)
                return "Text size: " + ["Small", "Medium", "Large"][step - 1] + " / " + step + " of 3"
            }
            Accessible.name: "Text size"
        }

        TextSizeSlider {
            objectName: "text_size_slider"
            width: panel.choices_width
            step: panel.font_size_step
            onStep_chosen: value => panel.choose_step(value)
        }

        RowLayout {
            objectName: "spacing_row"
            width: panel.choices_width
            height: 36
            spacing: 6
            Text {
                objectName: "spacing_caption"
                Layout.preferredHeight: 36
                text: "Row spacing"
                textFormat: Text.PlainText
                color: AppTheme.text_color
                font.pixelSize: AppTheme.base_size
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Repeater {
                model: panel.spacing_names
                RowSpacingOption {
                    required property int index
                    required property string modelData
                    objectName: "spacing_" + index
                    option_index: index
                    option_label: modelData
                }
                onItemAdded: (index, item) => {
                    const option = item as RowSpacingOption
                    option.current_index = Qt.binding(() => panel.table_density)
                    option.clicked.connect(() => panel.choose_spacing(index))
                }
            }
        }

        // The stacked preview: absent (not only hidden) in the wide arrangement.
        // Each part takes its slot's width.
        Loader {
            objectName: "stacked_caption"
            active: !panel.wide
            visible: active
            width: panel.choices_width
            sourceComponent: PreviewCaption {}
        }
        Loader {
            id: stacked_table
            objectName: "stacked_table"
            active: !panel.wide
            visible: active
            width: panel.choices_width
            sourceComponent: AppearanceSampleTable {}
            Binding {
                target: stacked_table.item
                property: "row_height"
                value: panel.preview_row_height
            }
        }
    }

    // The side column of the wide arrangement. It takes what the choices and
    // the 28 px gap leave, at most 42 % of the width, so it never reaches past
    // the panel's right edge.
    Loader {
        id: side_preview
        objectName: "side_preview"
        active: panel.wide
        x: panel.choices_width + 28
        width: Math.max(0, Math.min(panel.width * 0.42, panel.width - panel.choices_width - 28))
        height: panel.height
        sourceComponent: Column {
            id: side_column
            property real row_height: 42
            spacing: 12
            PreviewCaption {
                width: side_column.width
            }
            AppearanceSampleTable {
                width: side_column.width
                row_height: side_column.row_height
            }
        }
        Binding {
            target: side_preview.item
            property: "row_height"
            value: panel.preview_row_height
        }
    }
}
