import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// While a modal dialog is open, assistive technology reaches the page behind
// it no more than keys and clicks do: a text set, a focus move, a press or a
// scroll on the page's fields, drop-down and scroll bar does nothing, while the
// same on the dialog's own field, and on the page once the dialog is gone, does.
Item {
    id: root
    width: 600
    height: 400

    QtObject {
        id: holder
        property string search: "web"
        property string step: ""
        property var edits: []
    }

    Column {
        id: page
        spacing: 8
        WindowTextField {
            id: search_field
            width: 240
            value: holder.search
            onEdited: text => holder.edits.push("search " + text)
            Accessible.name: "Search"
        }
        TextArea {
            id: notes_area
            width: 240
            text: "first note"
            Accessible.name: "Notes"
        }
        IdChoiceBox {
            id: filter_box
            width: 240
            model: [{ value: 1, text: "One" }, { value: 2, text: "Two" }]
            chosen_value: 1
            accessible_label: "Filter"
        }
        Flickable {
            id: rows_view
            width: 240
            height: 60
            contentHeight: 600
            clip: true
            ScrollBar.vertical: ScrollBar {
                id: rows_bar
                Accessible.name: "Rows"
            }
        }
    }

    Component {
        id: dialog_component
        ModalFocusScope {
            dialog_name: "Checklist"
            WindowTextField {
                objectName: "dialog_field"
                y: 300
                width: 240
                value: holder.step
                onEdited: text => holder.edits.push("step " + text)
                Accessible.name: "New step"
            }
        }
    }

    TestCase {
        name: "ModalDialogAccessibility"
        when: windowShown

        function init() {
            holder.edits = []
            notes_area.text = "first note"
            filter_box.popup.close()
            rows_view.contentY = 0
        }

        // What each control of the page does with one accessibility request.
        function reached(which) {
            switch (which) {
            case "search text":
                TestAccess.set_text(search_field, "db")
                return holder.edits.indexOf("search db") >= 0
            case "notes text":
                TestAccess.set_text(notes_area, "second note")
                return notes_area.text === "second note"
            case "search focus":
                TestAccess.act(search_field, "focus")
                return search_field.activeFocus
            case "filter focus":
                TestAccess.act(filter_box, "focus")
                return filter_box.activeFocus
            case "filter press":
                TestAccess.press(filter_box)
                return filter_box.popup.visible
            case "scroll step":
                TestAccess.act(rows_bar, "increase")
                return rows_view.contentY > 0
            case "scroll value":
                TestAccess.set_value(rows_bar, 0.5)
                return rows_view.contentY > 0
            }
            fail("no request " + which)
        }

        function test_the_page_behind_an_open_dialog_is_shut_out_data() {
            return ["search text", "notes text", "search focus", "filter focus", "filter press",
                    "scroll step", "scroll value"].map(which => ({ tag: which, which: which }))
        }

        function test_the_page_behind_an_open_dialog_is_shut_out(data) {
            const dialog = createTemporaryObject(dialog_component, root)
            verify(dialog)
            verify(!reached(data.which), data.which + " reached the page behind the dialog")
            verify(dialog.activeFocus, "the dialog lost the keyboard")
            dialog.destroy()
            wait(0)
            verify(reached(data.which), data.which + " did not reach the page without a dialog")
        }

        function test_the_dialogs_own_field_takes_text_and_focus() {
            const dialog = createTemporaryObject(dialog_component, root)
            const field = findChild(dialog, "dialog_field")
            verify(TestAccess.set_text(field, "Tell the team"))
            compare(holder.edits, ["step Tell the team"])
            verify(TestAccess.act(field, "focus"))
            verify(field.activeFocus)
        }
    }
}
