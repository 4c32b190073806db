import QtQuick
import QtTest
import Norva

// The five text styles: size per text size step, weight, theme colour, wrapping.
Item {
    id: root
    width: 600
    height: 400

    PageTitle { id: page_title; text: "Sites" }
    PanelTitle { id: panel_title; text: "Edit server" }
    FieldCaption { id: field_caption; text: "NAME *" }
    SectionLabel { id: section_label; text: "DISPLAY" }
    HintText { id: hint_text; text: "Short hint" }

    TestCase {
        name: "TextStyles"

        function cleanup() {
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        // Offset from the base size, weight, and whether the colour is the
        // secondary one; plus the two styles that space or wrap.
        function styles() {
            return [
                { item: page_title, name: "PageTitle", offset: 11, weight: 750, secondary: false },
                { item: panel_title, name: "PanelTitle", offset: 4, weight: 750, secondary: false },
                { item: field_caption, name: "FieldCaption", offset: -2, weight: 700, secondary: true },
                { item: section_label, name: "SectionLabel", offset: -2, weight: 700, secondary: true },
                { item: hint_text, name: "HintText", offset: -1, weight: Font.Normal, secondary: true },
            ]
        }

        function test_sizes_data() {
            return [
                { tag: "step 1", step: 1, sizes: [23, 16, 10, 10, 11] },
                { tag: "step 2", step: 2, sizes: [24, 17, 11, 11, 12] },
                { tag: "step 3", step: 3, sizes: [26, 19, 13, 13, 14] },
            ]
        }

        function test_sizes(data) {
            AppTheme.font_size_step = data.step
            const list = styles()
            for (let i = 0; i < list.length; ++i) {
                compare(list[i].item.font.pixelSize, data.sizes[i], list[i].name)
                compare(list[i].item.font.weight, list[i].weight, list[i].name)
            }
        }

        function test_colours_data() {
            return [
                { tag: "Field Atlas", index: 0, main: "#203c30", secondary: "#52645b" },
                { tag: "Slate", index: 1, main: "#1e3557", secondary: "#485d79" },
                { tag: "Sand", index: 2, main: "#49331e", secondary: "#6c563e" },
                { tag: "Contrast", index: 3, main: "#000000", secondary: "#52645b" },
                { tag: "Dark", index: 4, main: "#edf2f7", secondary: "#bbc9d7" },
            ]
        }

        function test_colours(data) {
            AppTheme.theme_index = data.index
            const list = styles()
            for (let i = 0; i < list.length; ++i)
                compare(String(list[i].item.color), list[i].secondary ? data.secondary : data.main, list[i].name)
        }

        function test_spacing_and_plain_text() {
            compare(section_label.font.letterSpacing, 1)
            compare(page_title.font.letterSpacing, 0)
            const list = styles()
            for (let i = 0; i < list.length; ++i)
                compare(list[i].item.textFormat, Text.PlainText, list[i].name)
        }

        function test_hint_wraps_but_titles_do_not() {
            const long_text = "A long explanation that cannot possibly fit on one line of this narrow column"
            const hint = createTemporaryObject(hint_component, root, { width: 120, text: "One" })
            const title = createTemporaryObject(title_component, root, { width: 120, text: long_text })
            const one_line_height = hint.height
            hint.text = long_text
            verify(hint.lineCount > 2)
            verify(hint.height > 2 * one_line_height)
            compare(title.lineCount, 1)
            compare(title.truncated, false)
            // A larger step re-wraps the same hint onto more lines.
            const lines_at_step_2 = hint.lineCount
            AppTheme.font_size_step = 3
            verify(hint.lineCount >= lines_at_step_2)
            compare(hint.font.pixelSize, 14)
        }

        Component { id: hint_component; HintText {} }
        Component { id: title_component; PanelTitle {} }
    }
}
