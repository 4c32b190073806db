import QtQuick

// Where the keyboard goes as a side form opens and closes: a form opens (or
// turns to another record, from a control outside it) with the focus in its
// first field, so the user types at once; when it closes, the focus goes back
// to the control that opened it, where that still stands, instead of to
// nothing. The form's root declares `focus_returns` (see RecordFocus), so a
// list whose row opened the form gives the focus back to that row's record.
Item {
    id: keeper

    // The form's root and the field that takes the keyboard.
    required property Item form
    required property Item first_field
    // The record the form shows.
    property var record: 0
    // The control that had the focus when the form opened.
    property Item opener: null

    function inside(item) {
        for (let p = item; p; p = p.parent)
            if (p === form)
                return true
        return false
    }

    function take() {
        const now = form.Window.activeFocusItem
        if (!first_field || inside(now))
            return
        if (now)
            opener = now
        first_field.forceActiveFocus(Qt.OtherFocusReason)
    }

    onRecordChanged: take()
    // A field declared further down the form may be known only after the keeper.
    onFirst_fieldChanged: take()
    Component.onCompleted: take()
    Component.onDestruction: {
        const back = opener
        const now = form.Window.activeFocusItem
        if (back && back.visible && back.enabled && (!now || inside(now) || !now.visible))
            back.forceActiveFocus(Qt.OtherFocusReason)
    }
}
