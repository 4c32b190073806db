import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// A tooltip shows the text it is given, character for character, and fetches
// nothing the text names: the window's tooltip and every control that shows
// data in one, over texts that look like markup.
Item {
    id: root
    width: 800
    height: 400

    // Nothing listens there; the probe answers every request before it leaves.
    readonly property string picture: "http://127.0.0.1:9/x.png"

    Component {
        id: tip_host_component
        Item {
            x: 100
            y: 200
            width: 100
            height: 30
            property alias tip: tip
            PlainToolTip {
                id: tip
            }
        }
    }
    Component {
        id: elided_component
        ElidedText {
            x: 20
            y: 200
            width: 60
            height: 20
        }
    }
    Component {
        id: cell_component
        GridCell {
            x: 20
            y: 200
            width: 60
            height: 42
            label: "Name"
            column: 0
            record_id: 1
        }
    }
    Component {
        id: header_component
        GridColumnHeader {
            x: 20
            y: 200
            width: 90
            height: 34
            ascending_key: 8
            descending_key: 9
            sort_key: 0
        }
    }
    // What the toolkit's text does with the same texts: the probe's own check.
    Component {
        id: rich_component
        Text {
            textFormat: Text.RichText
        }
    }

    TextMetrics {
        id: metrics
    }

    TestCase {
        name: "PlainToolTips"
        when: windowShown

        function init() {
            mouseMove(root, 790, 390)
            UiDelays.tooltip = 50
            TestNetwork.clear()
        }

        function cleanup() {
            UiDelays.tooltip = 500
        }

        // Each returns the text element its tooltip shows, once open, and the
        // text the tooltip is to show for `given`.
        readonly property var controls: ({
            "window tooltip": given => {
                const host = createTemporaryObject(tip_host_component, root)
                host.tip.text = given
                host.tip.open()
                tryVerify(() => host.tip.opened, 3000, "the tooltip opens")
                return { shown: host.tip.contentItem, expected: given }
            },
            "cut text": given => {
                const label = createTemporaryObject(elided_component, root,
                                                    { text: given + "-with-a-long-name" })
                verify(label.truncated)
                mouseMove(label, 10, 10)
                tryVerify(() => label.tool_tip !== null && label.tool_tip.opened, 3000,
                          "the tooltip opens")
                return { shown: label.tool_tip.contentItem, expected: label.text }
            },
            "grid cell": given => {
                const cell = createTemporaryObject(cell_component, root,
                                                   { text: given + "-with-a-long-name" })
                verify(cell.tooltip_possible)
                mouseMove(cell, 30, 20)
                const host = findChild(cell, "tooltip_host")
                tryVerify(() => host.item && host.item.shown, 3000, "the tooltip opens")
                return { shown: findChild(host.item.popup_handle.background, "value_text"),
                         expected: cell.text }
            },
            "grid column header": given => {
                const header = createTemporaryObject(header_component, root,
                                                     { title: given + "-with-a-long-name" })
                mouseMove(header, 40, 17)
                tryVerify(() => header.popup_id !== null, 3000, "the tooltip opens")
                return { shown: header.popup_id.contentItem,
                         expected: header.title + " · Click to sort ascending · Numbers sort by value" }
            },
        })

        function test_shows_its_text_as_it_is_data() {
            const texts = [
                { name: "plain", text: "web-frontend-01.example.org" },
                { name: "bold markup", text: "<b>x</b>" },
                { name: "remote picture", text: '<img src="' + root.picture + '">' },
                { name: "entity", text: "&lt;" },
            ]
            const rows = []
            for (const control of Object.keys(controls))
                for (const t of texts)
                    rows.push({ tag: control + ", " + t.name, control: control, text: t.text })
            return rows
        }

        function test_shows_its_text_as_it_is(data) {
            const opened = controls[data.control](data.text)
            const shown = opened.shown
            verify(shown, "the tooltip's text element")
            compare(shown.text, opened.expected)
            compare(shown.textFormat, Text.PlainText)
            // Drawn as those characters: as wide as the text measured as plain text.
            metrics.font = shown.font
            metrics.text = opened.expected
            fuzzyCompare(shown.implicitWidth, metrics.advanceWidth, 2)
            // Given time to fetch, nothing was asked for.
            wait(150)
            compare(TestNetwork.requested(), [])
        }

        // Without plain text the same name is drawn as a picture, fetched from
        // the address it names: the probe hears it.
        function test_the_probe_hears_a_picture_a_rich_text_names() {
            const rich = createTemporaryObject(rich_component, root,
                                               { text: '<img src="' + root.picture + '">x' })
            verify(rich)
            tryVerify(() => TestNetwork.requested().indexOf(root.picture) >= 0, 3000)
        }
    }
}
