import QtQuick

// Where the keyboard goes as a side form opens and closes: a form opens (or
// turns to another stored record, from a control outside it) with the focus in
// its first field, so the user types at once; so does a form an action opens
// on a new record (it asks through FormFocusRequests). A form emptied to a new
// record by anything else (a switch of lists resets it) leaves the focus where
// the user is. When it closes, the focus goes back to the control that opened
// it, where that still stands, instead of to nothing. The form's root declares
// `focus_returns` (see RecordFocus), so a list whose row opened the form gives
// the focus back to that row's record.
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

    // The first field takes the keyboard, unless the form has it already (`always`: even
    // then, as an action of the form asked for a new record).
    function take(always) {
        const now = form.Window.activeFocusItem
        if (!first_field || (inside(now) && !always))
            return
        if (now && !inside(now))
            opener = now
        first_field.forceActiveFocus(Qt.OtherFocusReason)
    }

    onRecordChanged: {
        if (Number(record) !== 0)
            take(false)
    }
    Connections {
        target: FormFocusRequests
        function onFirst_field_requested() {
            if (keeper.form.visible)
                keeper.take(true)
        }
    }
    // A field declared further down the form may be known only after the keeper.
    onFirst_fieldChanged: take(false)
    Component.onCompleted: take(false)
    Component.onDestruction: {
        const back = opener
        const now = form.Window.activeFocusItem
        if (back && back.visible && back.enabled && (!now || inside(now) || !now.visible))
            back.forceActiveFocus(Qt.OtherFocusReason)
    }
}
