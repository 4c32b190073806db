import QtQuick
import Norva

// The Work page: the title, the "Table view" switch and "+  New work" over the
// search field and the type, status and sort choices, then either the work
// table or the card view with the editor. It keeps no state: the search, the
// choices and the view are properties of the Work area, so leaving the page
// and coming back finds them as they were.
//
// Its parent is the window's page host; the page places itself at (184, 80),
// 24 px from the window's right and bottom edges.
Item {
    id: page
    objectName: "work_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real page_width: window_width - 208
    readonly property real title_size: {
        const step = AppTheme.font_size_step
        return step <= 2 ? 3 * step + 22 : 2 * step + 24
    }
    readonly property var kind_choices: ["All types", "Change", "Task", "Renewal", "Incident",
                                         "Migration", "Launch", "Maintenance"]
    readonly property var status_choices: ["All status", "Inbox", "Planned", "Ready", "In progress",
                                           "Blocked", "Done", "Cancelled"]
    readonly property var sort_choices: ["Default", "Priority", "Due date", "Status", "Title"]

    function report(text, kind, status, sort) {
        Work.work_search_changed(text, kind, status, sort)
    }

    x: 184
    y: 80
    width: page_width
    height: window_height - 104

    PageTitle {
        objectName: "work_page_title"
        text: "Work inbox"
        font.pixelSize: page.title_size
    }

    AppCheckBox {
        objectName: "table_view_check"
        y: 34
        text: "Table view"
        checked: Work.work_table_view
        onToggled: Work.work_table_view = checked
    }

    AppButton {
        objectName: "new_work_button"
        x: page.page_width - 132
        y: -4
        width: 132
        height: 32
        text: "+  New work"
        // The plus is drawn, not read.
        accessible_label: "New work"
        primary: true
        onClicked: {
            Work.work_table_view = false
            Work.new_work_item()
            // The form opens with the keyboard in its first field, not on this button.
            const editor = editor_slot.item as WorkItemEditor
            if (editor)
                editor.focus_title()
        }
    }

    WorkTextField {
        id: work_search
        objectName: "work_search_field"
        x: 10
        y: 68
        width: Math.max(kind_choice.x - 20, 110)
        height: 32
        placeholderText: "Search work"
        accessible_label: "Search work"
        value: Work.work_search_text
        onEdited: value => page.report(value, Work.work_kind_filter, Work.work_status_filter,
                                       Work.work_sort)

        SearchMatchesSaid {
            field: work_search
            matches: Work.work_cards.count
        }
    }

    // The three choices stand right-aligned, each as wide as its longest entry.
    WorkChoiceBox {
        id: kind_choice
        objectName: "work_kind_choice"
        x: status_choice.x - 6 - width
        y: 68
        width: fitted_width
        height: 32
        labels: page.kind_choices
        accessible_label: "Type filter"
        chosen_code: Work.work_kind_filter
        onChosen: index => page.report(Work.work_search_text, index, Work.work_status_filter,
                                       Work.work_sort)
    }

    WorkChoiceBox {
        id: status_choice
        objectName: "work_status_choice"
        x: sort_choice.x - 6 - width
        y: 68
        width: fitted_width
        height: 32
        labels: page.status_choices
        accessible_label: "Status filter"
        chosen_code: Work.work_status_filter
        onChosen: index => page.report(Work.work_search_text, Work.work_kind_filter, index,
                                       Work.work_sort)
    }

    WorkChoiceBox {
        id: sort_choice
        objectName: "work_sort_choice"
        x: page.page_width - 16 - width
        y: 68
        width: fitted_width
        height: 32
        labels: page.sort_choices
        accessible_label: "Sort work"
        chosen_code: Work.work_sort
        onChosen: index => page.report(Work.work_search_text, Work.work_kind_filter,
                                       Work.work_status_filter, index)
    }

    Loader {
        objectName: "work_table_slot"
        y: 108
        width: page.page_width
        height: page.height - 108
        active: Work.work_table_view
        sourceComponent: DataTable {
            objectName: "work_table"
            table_name: "Work items"
            columns: ["Title", "Type", "Owner", "Status", "Priority", "Due date"]
            rows: Work.work_rows
            selected_id: Work.work_id
            sort_key: Work.work_table_sort
            onSort_requested: key => Work.sort_work_table(key)
            onOpen_row: id => {
                Work.open_work_item(id)
                Work.work_table_view = false
                // The table goes with the row that opened the item: the keyboard goes to the
                // form's first field, not to whatever control stood nearest the row.
                const editor = editor_slot.item as WorkItemEditor
                if (editor)
                    editor.focus_title()
            }
        }
    }

    Loader {
        id: editor_slot
        objectName: "work_editor_slot"
        y: 108
        width: page.page_width
        height: page.height - 108
        active: !Work.work_table_view
        sourceComponent: WorkItemEditor {
            objectName: "work_editor"
        }
        onLoaded: (item as WorkItemEditor).window_width = Qt.binding(() => page.window_width)
    }

    PageStatusLine {
        objectName: "status_line"
        y: page.height
        width: page.page_width
        height: 24
    }
}
