import QtQuick
import QtQuick.Controls
import Norva

// The window's one drop-down. It shows, and reports, its owner's chosen value
// (an id, a key or a text: whatever the entries' `valueRole` holds), never a
// position in its list: a list that changes under it (an entry added before or
// after, the chosen one renamed) keeps the same entry chosen, and a chosen
// value no longer among the entries shows `fallback_text` until the owner
// chooses again. A pick is only reported (`chosen`); the owner's value stays
// the source, so an owner that refuses it keeps showing its own.
//
// Moving through the list with the arrow keys chooses nothing: on the closed
// box they open the list, in the open list they move its highlight, and
// Return, Space or a click choose. Entries are plain text in the theme's
// colours. To a screen reader it is a combo box named `accessible_label` that
// reads the entry shown, opens its list with the press action and says
// whether the list is open; the open list is a list of the same name whose
// highlighted entry is selected (and followed as the keyboard moves it), and
// an entry's press action picks it (see the program's accessibility of its
// popups).
ComboBox {
    id: box

    // The owner's chosen value; compared with each entry's value.
    property var chosen_value
    // Shown while the chosen value is none of the entries (nothing chosen yet, or
    // the chosen entry has gone).
    property string fallback_text: ""
    property string accessible_label: ""
    // The entry shown, as it reads now (a renamed entry included).
    readonly property string shown_text: current_text()
    // True while no entry holds the chosen value.
    readonly property bool chosen_missing: currentIndex < 0

    signal chosen(var value)

    // Bumped on every change of the list's rows, so the texts read from them
    // are read again.
    property int rows_revision: 0

    function current_text() {
        void box.rows_revision
        if (box.currentIndex < 0)
            return box.fallback_text
        return box.textAt(box.currentIndex)
    }

    // The toolkit moves `currentIndex` on its own when the list is replaced or
    // shrinks; the chosen value decides it again after every such change.
    function select_chosen() {
        const at = box.indexOfValue(box.chosen_value)
        if (box.currentIndex !== at)
            box.currentIndex = at
        box.rows_revision += 1
    }

    function choose(index) {
        const value = box.valueAt(index)
        box.select_chosen()
        if (index >= 0)
            box.chosen(value)
    }

    // An entry picked from assistive technology, as a click on it picks it.
    function pick(index) {
        box.popup.close()
        box.choose(index)
    }

    // Every list of entries names its texts `text`; what they stand for is
    // `value` unless the owner names another role ("key", "id").
    textRole: "text"
    valueRole: "value"
    font.pixelSize: AppTheme.base_size
    displayText: shown_text
    onChosen_valueChanged: select_chosen()
    onModelChanged: select_chosen()
    onCountChanged: select_chosen()
    Component.onCompleted: select_chosen()
    onActivated: index => box.choose(index)

    Connections {
        target: box.model as RowListModel
        function onDataChanged() { box.select_chosen() }
        function onModelReset() { box.select_chosen() }
        function onRowsMoved() { box.select_chosen() }
        function onLayoutChanged() { box.select_chosen() }
    }

    // Arrows on the closed box open the list on the chosen entry instead of
    // choosing the next one.
    Keys.onPressed: event => {
        const moves = [Qt.Key_Up, Qt.Key_Down, Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home,
                       Qt.Key_End]
        if (!box.popup.visible && moves.indexOf(event.key) >= 0) {
            event.accepted = true
            box.popup.open()
        }
    }

    // The open list shows at most `listed_entries` entries and scrolls for the
    // rest, as a desktop drop-down does: a list of a thousand businesses would
    // otherwise stand as tall as the window, cover the page, and have all of it
    // drawn again when it closes.
    readonly property int listed_entries: 12
    readonly property ListView entry_list: popup.contentItem as ListView
    popup.height: {
        const list = box.entry_list
        const window_room = box.Window.height - popup.topMargin - popup.bottomMargin
        if (!list)
            return window_room
        const listed = list.count <= box.listed_entries
                ? list.implicitHeight : box.listed_entries * list.contentHeight / list.count
        return Math.min(listed, window_room)
    }

    Accessible.role: Accessible.ComboBox
    Accessible.name: accessible_label
    Accessible.description: shown_text
    Accessible.onPressAction: {
        if (box.enabled && !box.popup.visible)
            box.popup.open()
    }

    // The box in the theme's colours too, so that its text reads in every theme
    // whatever palette the window hands down.
    palette.dark: AppTheme.secondary_text_color
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 40
        radius: 2
        color: box.down ? AppTheme.accent_muted_color : AppTheme.surface_color
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? AppTheme.focus_color : AppTheme.border_color
        opacity: box.enabled ? 1 : 0.6
    }

    // The text's own insets inside the box's padding, which already keeps it
    // clear of the arrow.
    readonly property real text_left_inset: 8
    readonly property real text_right_inset: 4

    contentItem: Text {
        leftPadding: box.text_left_inset
        rightPadding: box.text_right_inset
        text: box.shown_text
        textFormat: Text.PlainText
        font: box.font
        color: box.chosen_missing ? AppTheme.secondary_text_color : AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ChoiceEntry {}
}
