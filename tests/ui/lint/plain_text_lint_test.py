"""The plain-text check finds what would read data as markup, and only that.

Each case is a small module of QML files; the check must report the named files and lines
and nothing else. Usage: plain_text_lint_test.py LINT_FOLDER
"""

import pathlib
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else "ui/lint")
import plain_text_lint  # noqa: E402

PLAIN_TIP = """\
    import QtQuick
    import QtQuick.Controls
    ToolTip {
        id: tip
        contentItem: Text { text: tip.text; textFormat: Text.PlainText }
    }
"""

PLAIN_CAPTION = """\
    import QtQuick
    Text {
        textFormat: Text.PlainText
    }
"""

# (name, {file: source}, [(file, line)] expected findings)
CASES = [
    ("the shared tooltip itself passes", {"PlainToolTip.qml": PLAIN_TIP}, []),
    ("an attached tooltip", {"Row.qml": """\
        import QtQuick
        Item {
            ToolTip.visible: true
            ToolTip.text: model.name
        }
    """}, [("Row.qml", 3), ("Row.qml", 4)]),
    ("a declared toolkit tooltip", {"Row.qml": """\
        import QtQuick
        Item {
            ToolTip { text: model.name }
        }
    """}, [("Row.qml", 3)]),
    ("a tooltip shown from a handler", {"Row.qml": """\
        import QtQuick
        Item {
            function hint() {
                ToolTip.show(model.name)
            }
        }
    """}, [("Row.qml", 4)]),
    ("the word in comments and strings is no use", {"Row.qml": """\
        import QtQuick
        // ToolTip.text would read markup
        Item {
            /* ToolTip { } */
            property string word: "ToolTip.text"
        }
    """}, []),
    ("a data text without a format", {"Cell.qml": """\
        import QtQuick
        Item {
            Text {
                text: model.name
            }
        }
    """}, [("Cell.qml", 3)]),
    ("a data text that asks for markup", {"Cell.qml": """\
        import QtQuick
        Item {
            Text { text: model.name; textFormat: Text.StyledText }
        }
    """}, [("Cell.qml", 3)]),
    ("a format that is plain only sometimes", {"Cell.qml": """\
        import QtQuick
        Item {
            Text {
                text: model.name
                textFormat: rich ? Text.RichText : Text.PlainText
            }
        }
    """}, [("Cell.qml", 3)]),
    ("a fixed text may have any format", {"Cell.qml": """\
        import QtQuick
        Item {
            Text { text: "<b>Servers</b>"; textFormat: Text.StyledText }
            Text { text: "" }
        }
    """}, []),
    ("a text built over lines is still data", {"Cell.qml": """\
        import QtQuick
        Item {
            Text {
                text: first
                    ? "a" : model.name
            }
        }
    """}, [("Cell.qml", 3)]),
    ("a type's root shows what its embedder gives", {"Caption.qml": """\
        import QtQuick
        Text {
            color: "gray"
        }
    """}, [("Caption.qml", 2)]),
    ("a plain type of the module stays plain", {"Caption.qml": PLAIN_CAPTION, "Row.qml": """\
        import QtQuick
        Item {
            Caption { text: model.name }
        }
    """}, []),
    ("a plain type made rich again", {"Caption.qml": PLAIN_CAPTION, "Row.qml": """\
        import QtQuick
        Item {
            Caption {
                text: model.name
                textFormat: Text.RichText
            }
        }
    """}, [("Row.qml", 3)]),
    ("a type built on a type built on a text", {
        "Caption.qml": PLAIN_CAPTION,
        "BoldCaption.qml": "import QtQuick\nCaption { font.bold: true }\n",
        "LooseCaption.qml": "import QtQuick\nText { font.bold: true }\n",
        "Row.qml": """\
        import QtQuick
        Item {
            BoldCaption { text: model.name }
            LooseCaption { text: model.name }
        }
    """}, [("LooseCaption.qml", 2), ("Row.qml", 4)]),
    ("an inline component", {"Panel.qml": """\
        import QtQuick
        Item {
            component Label: Text {
                textFormat: Text.PlainText
            }
            component Loose: Text {
                font.bold: true
            }
            Label { text: model.name }
            Loose { text: model.note }
        }
    """}, [("Panel.qml", 6), ("Panel.qml", 10)]),
    ("a content item, a delegate in a list, a label and an edit", {"Box.qml": """\
        import QtQuick
        import QtQuick.Controls
        Item {
            property Component row: Component {
                Label { text: model.name }
            }
            states: [
                State { name: "a" }
            ]
            Popup {
                contentItem: Text { text: popup.value }
            }
            TextArea { text: record.notes }
            TextEdit { text: record.notes; textFormat: TextEdit.PlainText }
        }
    """}, [("Box.qml", 5), ("Box.qml", 11), ("Box.qml", 13)]),
    ("a control that draws its text with the style's element", {"Box.qml": """\
        import QtQuick
        import QtQuick.Controls
        Item {
            CheckBox { text: model.name }
            CheckBox {
                text: model.name
                contentItem: Text { text: parent.text; textFormat: Text.PlainText }
            }
            Button { text: "Save" }
            ComboBox {
                model: names
                contentItem: Text { text: parent.displayText; textFormat: Text.PlainText }
            }
        }
    """}, [("Box.qml", 4), ("Box.qml", 10)]),
    ("handlers, functions and bindings in braces are no objects", {"Row.qml": """\
        import QtQuick
        Item {
            property var table: ({ Text: 1 })
            function open() { if (a) { b() } }
            onClicked: {
                const shown = { text: model.name }
            }
            Keys.onPressed: event => { event.accepted = true }
            Behavior on opacity { NumberAnimation { duration: 80 } }
            Text { text: model.name; textFormat: Text.PlainText }
        }
    """}, []),
]


class PlainTextLint(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for file_name, source in files.items():
                    (root / file_name).write_text(textwrap.dedent(source), encoding="utf-8")
                found = sorted((path.name, line)
                               for path, line, _ in plain_text_lint.findings_of([root]))
                self.assertEqual(found, sorted(expected))

    def test_a_finding_fails_the_run(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "Row.qml").write_text(
                "import QtQuick\nItem { ToolTip.text: name }\n", encoding="utf-8")
            self.assertEqual(plain_text_lint.main(["lint", folder]), 1)
            (pathlib.Path(folder) / "Row.qml").write_text("import QtQuick\nItem {}\n",
                                                          encoding="utf-8")
            self.assertEqual(plain_text_lint.main(["lint", folder]), 0)


if __name__ == "__main__":
    unittest.main()
