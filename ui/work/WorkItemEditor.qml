import QtQuick
import QtQuick.Controls
import Norva

// The card view of the Work page: on one 744 px panel, the work cards on the
// left (46 % of the width) beside the open work item on the right: its form,
// its scope and its impact review. Everything shown lives in the Work area;
// every action is one of its actions.
//
// The panel scrolls when the editor is lower than the panel, so every control
// stays reachable in a small window; in a taller one it stands centred.
Item {
    id: editor

    property real window_width: 0

    readonly property real a: width
    readonly property real left_edge: 0.46 * a + 42
    readonly property real field_width: 0.54 * a - 84

    Flickable {
        id: scroller
        objectName: "work_editor_scroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, 744)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            objectName: "work_editor_scroll_bar"
            policy: ScrollBar.AsNeeded
        }
        Component.onCompleted: contentY = Math.min(Work.work_editor_scroll_y,
                                                   Math.max(0, contentHeight - height))
        onContentYChanged: Work.work_editor_scroll_y = contentY

        Item {
            id: panel
            objectName: "work_editor_panel"
            y: Math.max(0, (scroller.contentHeight - 744) / 2)
            width: editor.a
            height: 744

            WorkCardList {
                objectName: "work_card_list_column"
                width: 0.46 * editor.a
                height: 744
                window_width: editor.window_width
            }

            Rectangle {
                objectName: "work_details_card"
                x: 0.46 * editor.a + 18
                width: 0.54 * editor.a - 18
                height: 744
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
                objectName: "work_scope_lists"
                a: editor.a
            }

            WorkImpactReview {
                objectName: "work_impact_review"
                a: editor.a
                onFocus_owner: form.focus_owner()
                onFocus_due: form.focus_due()
            }
        }
    }
}
