import QtQuick
import QtQuick.Controls
import Norva

// The loaded file's columns, one mapping row each, in file order. Only the
// rows scroll, and only vertically.
Rectangle {
    id: list

    color: AppTheme.surface
    border.width: 1
    // The panels' light border, as the rows' dividers; the darker frame border
    // is for the dialog's own frame.
    border.color: AppTheme.subtle_background

    // Tab through the rows scrolls the focused drop-down into sight, so its list opens over
    // its own row.
    FocusInSight {
        flickable: scroll.contentItem as Flickable
    }

    ScrollView {
        id: scroll
        objectName: "scroll_view"
        ScrollBar.vertical.Accessible.name: "Column mapping, vertical scroll"
        x: 1
        y: 1
        // The list fills what the dialog gives it; a larger text size gives it less.
        width: Math.max(0, list.width - 2)
        height: Math.max(0, list.height - 2)
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Column {
            objectName: "row_stack"
            width: 710

            Repeater {
                model: Import.import_mapping_rows
                ImportMappingRow {
                    width: 710
                    onTarget_chosen: (column, target) => Import.set_import_column_target(column, target)
                }
            }
        }
    }
}
