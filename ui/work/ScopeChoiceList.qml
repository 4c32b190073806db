import QtQuick
import QtQuick.Controls
import Norva

// One scope list of the work editor (projects, servers or the resources
// strip): a row of `ScopeCheckRow` per choice, `row_width` by `row_height`.
// Only the rows in sight and a margin are built, so Tab and Shift+Tab step
// through the rows by their place in the list, building the next one, and
// leave the list after the last and before the first.
ListView {
    id: list

    property real row_width: width
    property real row_height: 30
    // The label a choice is shown with.
    property var label_of: choice => choice.label

    // A row was activated: the choice `id` asks to become `selected`.
    signal toggled(var id, bool selected)

    function holds(item) {
        for (let inner = item; inner; inner = inner.parent)
            if (inner === list)
                return true
        return false
    }

    // Focus the row next to row `index` in the Tab direction, or the first
    // control outside the list that way.
    function step(index, forward) {
        const next = index + (forward ? 1 : -1)
        if (next >= 0 && next < count) {
            positionViewAtIndex(next, ListView.Contain)
            const row = itemAtIndex(next)
            if (row) {
                row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        let outside = list.nextItemInFocusChain(forward)
        while (outside && holds(outside))
            outside = outside.nextItemInFocusChain(forward)
        if (outside)
            outside.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: list.orientation === ListView.Vertical ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }
    ScrollBar.horizontal: ScrollBar {
        policy: list.orientation === ListView.Horizontal ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }

    delegate: ScopeCheckRow {
        required property var model
        required property int index

        width: list.row_width // qmllint disable unqualified
        height: list.row_height // qmllint disable unqualified
        text: list.label_of(model) // qmllint disable unqualified
        checked: model.selected
        onToggled: list.toggled(model.id, !model.selected) // qmllint disable unqualified
        Keys.onTabPressed: list.step(index, true) // qmllint disable unqualified
        Keys.onBacktabPressed: list.step(index, false) // qmllint disable unqualified
    }
}
