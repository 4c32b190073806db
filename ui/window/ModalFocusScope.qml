import QtQuick
import Norva

// The root of a modal dialog that covers the window: it holds the keyboard for
// as long as the dialog exists. When it is created it takes the focus itself,
// so no control of the dialog is focused (nor drawn focused) until the user
// presses Tab; Tab and Shift+Tab then run round the dialog's own controls and
// wrap at either end; a key the dialog leaves unhandled stops here. So no key
// reaches the page behind the dialog (Return on a sidebar entry switches no
// page under it). When the dialog goes, the focus returns to the element that
// had it before, if that element still exists.
//
// The dialog's elements are declared inside it; it fills its parent. A dialog
// that dims the window declares a ModalBackdrop (its overlay) first. One that
// names an `initial_focus` button starts with the focus there instead; one that
// names a `first_field` takes the focus itself first, so it is announced as a
// dialog, and hands it to that field right after, so the user types at once.
// One that closes on Escape connects `escape_pressed`.
//
// To assistive technology it is a dialog named `dialog_name`, and it takes the
// focus as a dialog, so a screen reader says so when it opens. While it is
// open, the accessibility actions of the window's controls outside it do
// nothing, as their keys and clicks do not reach them (see the program's
// accessibility of its drawn controls).
FocusScope {
    id: scope

    default property alias content: body.data

    // Where the keyboard focus was when the dialog opened.
    property Item focus_before: null
    // The button that has the focus when the dialog opens; none: the dialog itself.
    property AppButton initial_focus: null
    // The field the keyboard goes to once the dialog has been announced; none: the focus
    // stays where `initial_focus` says.
    property Item first_field: null
    // The window the dialog stands in (its attached Window is gone as it is destroyed); a
    // value, since the test windows and the program's are of other window types.
    property var opened_in: null
    // True once the dialog holds the keyboard.
    property bool opened: false
    // What a screen reader calls the dialog: its title.
    property string dialog_name: ""
    // The list whose row opened the dialog gives that row's record the focus
    // when the dialog closes (see RecordFocus).
    readonly property bool focus_returns: true

    // Escape (by key or by its text, U+001B; modifiers are not looked at).
    signal escape_pressed()

    function is_inside(item) {
        for (let p = item; p; p = p.parent)
            if (p === body)
                return true
        return false
    }

    // The first (or last) control in the dialog's Tab order; null when it has none.
    function end_control(forward) {
        const found = forward ? head.nextItemInFocusChain(true) : tail.nextItemInFocusChain(false)
        return is_inside(found) ? found : null
    }

    // The dialog itself still has the focus (the user has not moved it meanwhile): its field
    // takes it.
    function focus_first_field() {
        if (first_field && first_field.visible && first_field.enabled
                && Window.activeFocusItem === scope)
            first_field.forceActiveFocus(Qt.OtherFocusReason)
    }

    function focus_end(forward) {
        const target = end_control(forward)
        if (target)
            target.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        else
            scope.forceActiveFocus()
    }

    Keys.onPressed: event => {
        const backwards = event.key === Qt.Key_Backtab
                          || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier))
        if (event.key === Qt.Key_Tab || backwards)
            scope.focus_end(!backwards)
        else if (event.key === Qt.Key_Escape || event.text === "\u001b")
            scope.escape_pressed()
        event.accepted = true
    }

    // Tab moves the focus through the window's items in tree order. These two
    // empty items stand at the dialog's edges: reaching one means Tab went
    // past the last control (or Shift+Tab before the first), so the focus
    // goes round to the other end instead of out of the dialog.
    Item {
        id: head
        // No control: the window's rule for lost focus never lands here.
        readonly property bool wraps_focus: true
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus) scope.focus_end(false)
    }
    Item {
        id: body
        anchors.fill: parent
    }
    Item {
        id: tail
        // No control: the window's rule for lost focus never lands here.
        readonly property bool wraps_focus: true
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus) scope.focus_end(true)
    }

    anchors.fill: parent

    Accessible.role: Accessible.Dialog
    Accessible.name: dialog_name

    Component.onCompleted: {
        focus_before = Window.activeFocusItem
        opened_in = Window.window
        if (initial_focus)
            initial_focus.take_focus()
        else
            forceActiveFocus()
        opened = true
        // After the dialog's own focus event has gone out: a screen reader says the dialog's
        // name, then the field's.
        if (first_field)
            // Qt 6.4's qmllint reads Qt.callLater as a value, not as the method it is.
            // qmllint disable type
            Qt.callLater(focus_first_field)
            // qmllint enable type
    }
    Component.onDestruction: {
        // What the dialog opened (a form its button asked for) may have taken the focus
        // already: it keeps it.
        const now = opened_in ? opened_in.activeFocusItem : null
        if (now && now.visible && now.activeFocusOnTab && !is_inside(now))
            return
        const previous = focus_before
        if (previous && previous.visible && previous.enabled)
            previous.forceActiveFocus()
    }
}
