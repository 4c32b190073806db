import QtQuick
import QtQuick.Controls
import Norva

// The card view of the Work page: on one 744 px panel, the work cards on the
// left (46 % of the width) beside the open work item on the right: its form,
// its scope and its impact review. Everything shown lives in the Work area;
// every action is one of its actions.
//
// The panel scrolls when the editor is lower than the panel, so every control
// stays reachable in a small window; in a taller one it stands centred. It is
// at least 744 px tall and grows with the impact review's suggestions. The
// control that takes the keyboard focus is scrolled into sight, in the panel
// and in the list or strip that holds it.
Item {
    id: editor

    property real window_width: 0
    // An opened record: the focus that falls from the page that opened it lands here, and the
    // card list gives the card's record the focus back when it falls from here (see RecordFocus).
    readonly property bool focus_returns: true

    readonly property real a: width
    readonly property real left_edge: 0.46 * a + 42
    readonly property real field_width: 0.54 * a - 84
    readonly property Item focused: Window.activeFocusItem

    // Scroll each view that holds `item`, the innermost first, until the item
    // lies wholly inside it (its top-left corner when it is larger).
    function focus_title() {
        form.focus_title()
    }

    function reveal(item) {
        for (let inner = item; inner && inner !== editor; inner = inner.parent) {
            const view = inner.parent ? inner.parent.parent : null
            if (!(view instanceof Flickable) || inner.parent !== view.contentItem)
                continue
            const at = item.mapToItem(view.contentItem, 0, 0)
            if (view.contentHeight > view.height) {
                if (at.y + item.height > view.contentY + view.height)
                    view.contentY = Math.min(at.y + item.height - view.height,
                                             view.contentHeight - view.height)
                if (at.y < view.contentY)
                    view.contentY = Math.max(at.y, 0)
            }
            if (view.contentWidth > view.width) {
                if (at.x + item.width > view.contentX + view.width)
                    view.contentX = Math.min(at.x + item.width - view.width,
                                             view.contentWidth - view.width)
                if (at.x < view.contentX)
                    view.contentX = Math.max(at.x, 0)
            }
        }
    }

    onFocusedChanged: {
        for (let inner = focused; inner; inner = inner.parent)
            if (inner === editor)
                return reveal(focused)
    }

    Flickable {
        id: scroller
        objectName: "work_editor_scroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, panel.height)
        boundsBehavior: Flickable.StopAtBounds
        // Always drawn while the panel is taller than the editor: it tells that
        // more lies below the fold.
        ScrollBar.vertical: ScrollBar {
            objectName: "work_editor_scroll_bar"
            Accessible.name: "Work item editor, vertical scroll"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }
        Component.onCompleted: contentY = Math.min(Work.work_editor_scroll_y,
                                                   Math.max(0, contentHeight - height))
        onContentYChanged: Work.work_editor_scroll_y = contentY
        // The area puts the editor back at its top for a new form or another store.
        Connections {
            target: Work
            function onWork_editor_scroll_yChanged() {
                if (Math.abs(Work.work_editor_scroll_y - scroller.contentY) > 0.5)
                    scroller.contentY = Math.min(Work.work_editor_scroll_y,
                                                 Math.max(0, scroller.contentHeight - scroller.height))
            }
        }

        Item {
            id: panel
            objectName: "work_editor_panel"
            y: Math.max(0, (scroller.contentHeight - height) / 2)
            width: editor.a
            // As tall as the review under the scope needs, every suggestion in it.
            height: Math.max(744, impact_review.end_y + 18)

            WorkCardList {
                objectName: "work_card_list_column"
                width: 0.46 * editor.a
                height: panel.height
                window_width: editor.window_width
            }

            Rectangle {
                objectName: "work_details_card"
                x: 0.46 * editor.a + 18
                width: 0.54 * editor.a - 18
                height: panel.height
                radius: 6
                color: AppTheme.surface_color
                border.width: 1
                border.color: AppTheme.border_color
            }

            WorkDetailsForm {
                id: form
                objectName: "work_details_form"
                a: editor.a
            }

            WorkScopeLists {
                id: scope_lists
                objectName: "work_scope_lists"
                a: editor.a
            }

            WorkImpactReview {
                id: impact_review
                objectName: "work_impact_review"
                a: editor.a
                start_y: scope_lists.end_y
                onFocus_owner: form.focus_owner()
                onFocus_due: form.focus_due()
            }
        }
    }
}
