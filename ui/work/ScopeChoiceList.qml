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
    // Whether a chosen row tells how it came into the scope: "[Manual] " when
    // added by hand, "[Direct] " otherwise (the resources strip).
    property bool marks_origin: false
    // Only the rows whose label holds this text (without regard to case) are
    // shown; the others keep their place in the model with no size.
    property string filter_text: ""
    // How many rows the filter leaves, the ones out of sight included.
    readonly property int match_count: {
        const wanted = filter_text.toLowerCase()
        if (wanted === "" || !model)
            return count
        let found = 0
        for (let i = 0; i < count; ++i)
            if (String(model.value(i, "label")).toLowerCase().indexOf(wanted) >= 0)
                ++found
        return found
    }
    // More rows than the list shows at once: its owner offers a search field.
    readonly property bool overflows: orientation === ListView.Vertical
                                      ? count * (row_height + spacing) > height
                                      : count * (row_width + spacing) > width

    // A row was activated: the choice `id` (of `type`, for the list of services,
    // domains and businesses; empty in the others) asks to become `selected`.
    signal toggled(var id, bool selected, string type)

    function holds(item) {
        for (let inner = item; inner; inner = inner.parent)
            if (inner === list)
                return true
        return false
    }

    // Whether the filter shows the row at `index`.
    function shows(index) {
        return filter_text === ""
            || String(model.value(index, "label")).toLowerCase().indexOf(filter_text.toLowerCase()) >= 0
    }

    // Focus the next row the filter shows from row `index` in the Tab
    // direction, or the first control outside the list that way: a row the
    // filter hides is passed over, as nobody sees it.
    function step(index, forward) {
        let next = index + (forward ? 1 : -1)
        while (next >= 0 && next < count && !shows(next))
            next += forward ? 1 : -1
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

    // No current row: a view moves the focus to its current row whenever that
    // changes, so a row listed before the focused one would take the focus
    // (and the next Return) from it. The rows take the focus themselves.
    currentIndex: -1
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
        readonly property ScopeChoiceList owner: ListView.view as ScopeChoiceList

        readonly property bool matches: owner.filter_text === ""
            || String(model.label).toLowerCase().indexOf(owner.filter_text.toLowerCase()) >= 0

        visible: matches
        // A row the filter hides takes neither the focus nor a key.
        activeFocusOnTab: matches
        enabled: matches
        width: matches || owner.orientation === ListView.Vertical ? owner.row_width : 0
        height: matches || owner.orientation === ListView.Horizontal ? owner.row_height : 0
        text: !owner.marks_origin || !model.selected ? model.label
              : (model.origin === "manual" ? "[Manual] " : "[Direct] ") + model.label
        checked: model.selected
        onToggled: if (matches)
                       owner.toggled(model.id, !model.selected, model.type === undefined ? "" : model.type)
        Keys.onTabPressed: owner.step(index, true)
        Keys.onBacktabPressed: owner.step(index, false)
    }
}
