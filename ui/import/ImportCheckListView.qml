import QtQuick
import QtQuick.Controls
import Norva

// The lines of an ImportCheckList. Each line is one list item whose
// accessible name is its row's `sentence`, so a screen reader moving through
// the list with the arrow keys reads every row as one sentence; on screen each
// field sits in its column of `laid_out`, plain text, elided when too long. A
// field "mark" takes the colour of the row's `fate`. A row with a `note` (what
// it repeats) shows it on a second line, from the mark's column on.
//
// Tab and Shift+Tab walk the lines one by one, as the arrow keys do, and go on
// to the dialog's other controls past the last line (before the first): every
// row can be read, and the buttons below reached, from the keyboard alone. The
// list entered going back, from the control after it, starts at its last line.
ListView {
    id: view

    // [{ field, caption, x, width }], as the list's captions lay them out.
    property var laid_out: []
    // The item that had the focus before the list took it.
    property Item focus_came_from: null

    function holds(item) {
        for (let p = item; p; p = p.parent)
            if (p === view)
                return true
        return false
    }

    function show_line(index) {
        currentIndex = index
        positionViewAtIndex(index, ListView.Contain)
    }

    function fate_color(fate) {
        if (fate === "refused")
            return AppTheme.dark ? "#ffb4ac" : "#a33a32"
        if (fate === "update" || fate === "add_duplicate")
            return AppTheme.dark ? "#f4cf8e" : "#76501d"
        if (fate === "duplicate")
            return AppTheme.secondary_text_color
        if (fate === "add")
            return AppTheme.dark ? "#8bdcc7" : "#16715e"
        return AppTheme.text_color
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    keyNavigationEnabled: true
    onActiveFocusChanged: {
        if (!activeFocus || count === 0)
            return
        if (focus_came_from && focus_came_from === nextItemInFocusChain(true))
            show_line(count - 1)
        else if (focus_came_from && focus_came_from === nextItemInFocusChain(false))
            show_line(0)
        else
            show_line(Math.max(0, Math.min(currentIndex, count - 1)))
    }
    Keys.onPressed: event => {
        const backwards = event.key === Qt.Key_Backtab
                          || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier))
        if (event.key !== Qt.Key_Tab && !backwards)
            return
        const next = currentIndex + (backwards ? -1 : 1)
        // Past either end the key goes on to the dialog's focus chain.
        if (next < 0 || next >= count) {
            event.accepted = false
            return
        }
        show_line(next)
        event.accepted = true
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const now = view.Window.activeFocusItem
            if (!view.holds(now))
                view.focus_came_from = now
        }
    }
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List

    delegate: Rectangle {
        id: line

        required property var model
        required property int index
        readonly property ImportCheckListView owner: ListView.view as ImportCheckListView
        // What each column shows of this row.
        readonly property var cells: owner ? owner.laid_out.map(column => ({
            x: column.x,
            width: column.width,
            text: String(line.model[column.field]),
            mark: column.field === "mark",
            color: column.field === "mark" ? owner.fate_color(line.model.fate) : AppTheme.text_color
        })) : []

        // Rows without the field (the problems) have no note.
        readonly property string note: line.model.note === undefined ? "" : String(line.model.note)
        readonly property real mark_x: {
            const columns = owner ? owner.laid_out : []
            for (let i = 0; i < columns.length; ++i)
                if (columns[i].field === "mark")
                    return columns[i].x
            return 8
        }

        width: owner ? owner.width : 0
        height: AppTheme.base_size + 14 + (note !== "" ? AppTheme.base_size + 4 : 0)
        // The line under the keyboard holds the focus, so assistive
        // technology reads it as the arrow keys move.
        focus: ListView.isCurrentItem
        color: owner && owner.activeFocus && ListView.isCurrentItem ? AppTheme.selected_background
                                                                    : AppTheme.surface
        Accessible.role: Accessible.ListItem
        Accessible.name: model.sentence
        Accessible.focusable: true

        Repeater {
            model: line.cells
            Text {
                required property var modelData
                x: modelData.x
                y: 6
                width: modelData.width
                text: modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: AppTheme.base_size - 1
                font.weight: modelData.mark ? 650 : 400
                color: modelData.color
                Accessible.ignored: true
            }
        }

        // Only a row with a note has the line, so the other rows hold only
        // their cells.
        Repeater {
            objectName: "note_line"
            model: line.note === "" ? [] : [{
                x: line.mark_x,
                width: Math.max(0, line.width - line.mark_x - 8),
                text: line.note,
                color: line.owner ? line.owner.fate_color(line.model.fate) : AppTheme.text_color
            }]
            Text {
                required property var modelData
                x: modelData.x
                y: AppTheme.base_size + 10
                width: modelData.width
                text: modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: AppTheme.base_size - 1
                color: modelData.color
                Accessible.ignored: true
            }
        }

        Rectangle {
            y: line.height - 1
            width: line.width
            height: 1
            color: AppTheme.subtle_background
        }
    }
}
