import QtQuick
import Qt.labs.platform as Platform
import Norva

// The Services and Domains pages (one instance serves both: the kind of the
// open record decides which list shows): the inventory table and the record
// panel side by side, or the panel alone on a page of 1100 px or less.
//
// The page keeps what only it needs (the panel's edit mode, the optional
// columns, the editor's section switches; all false whenever it is created)
// and hands every action on to the Inventory area. Everything else lives in
// the area, so it survives the page.
Item {
    id: inventory_page

    // The page's own state and actions, which its parts share.
    InventoryPageState {
        id: page_state
        content_width: inventory_page.content_width
        content_height: inventory_page.content_height
        onExport_requested: {
            Inventory.propose_export_folder()
            export_dialog.open()
        }
    }
    property alias editing: page_state.editing
    property alias more_columns: page_state.more_columns

    readonly property real content_width: parent ? parent.width - 208 : 0
    readonly property real content_height: parent ? parent.height - 104 : 0
    readonly property int record_kind: Inventory.record_kind
    readonly property bool wide: content_width > 1100

    x: 184
    y: 80
    width: content_width
    height: content_height

    // Whoever closes the panel, editing ends with it (the area forgets the
    // shown account itself).
    Connections {
        target: Inventory
        function onInventory_panel_open_changed() {
            if (!Inventory.inventory_panel_open)
                page_state.editing = false
        }
    }
    // A switch between services and domains closes the panel.
    onRecord_kindChanged: Inventory.inventory_panel_open = false

    // The editor opens ("New", "Edit") with the focus in its first field, and
    // gives it back to what opened it when it closes. The form is built by the
    // panel as editing starts, so the focus is moved on the next turn.
    readonly property bool editor_open: Inventory.inventory_panel_open && page_state.editing
    property Item editor_opener: null
    // The opener's name: on a narrow page the table, and the opener with it, goes while the
    // editor is open, and the one built again is found by it.
    property string editor_opener_name: ""
    onEditor_openChanged: editor_focus.restart()
    Timer {
        id: editor_focus
        interval: 0
        onTriggered: inventory_page.move_editor_focus()
    }
    function inside_panel(item) {
        for (let p = item; p; p = p.parent)
            if (p === record_panel)
                return true
        return false
    }
    function named_field(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        const children = item.children
        for (let i = 0; i < children.length; ++i) {
            const found = inventory_page.named_field(children[i], name)
            if (found)
                return found
        }
        return null
    }
    function move_editor_focus() {
        const now = Window.activeFocusItem
        if (editor_open) {
            if (now && now.activeFocusOnTab && !inside_panel(now)) {
                editor_opener = now
                editor_opener_name = ""
                for (let p = now; p && editor_opener_name === ""; p = p.parent)
                    editor_opener_name = p.objectName
            } else if (!inside_panel(now)) {
                // The control that opened it is gone already (its table was rebuilt): a new
                // record comes from New.
                editor_opener = null
                editor_opener_name = Inventory.record_id === 0 ? "new_button" : ""
            }
            const field = named_field(record_panel, "name_field")
            if (field && !inside_panel(now))
                field.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        // Back to the opener, unless the user has gone on to another control.
        const back = editor_opener
                     ?? (editor_opener_name === "" ? null : named_field(inventory_table, editor_opener_name))
        editor_opener = null
        const elsewhere = now && now.visible && now.activeFocusOnTab && !inside_panel(now)
        if (!back || !back.visible || !back.enabled || elsewhere)
            return
        const button = back as AppButton
        if (button)
            button.take_focus()
        else
            back.forceActiveFocus(Qt.OtherFocusReason)
    }

    function show_hidden_records(hidden) {
        page_state.show_hidden_records(hidden)
    }

    // The platform's own save dialog (the widget one where the system offers
    // none): it takes a typed file name in any folder.
    Platform.FileDialog {
        id: export_dialog
        objectName: "export_dialog"
        title: "Export CSV"
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["CSV (*.csv)"]
        defaultSuffix: "csv"
        // A name to accept or change, in a folder that is there: the user's documents
        // folder, or the home folder where there is none.
        folder: Inventory.export_folder
        currentFile: folder + "/norva-inventory.csv"
        // The widget dialog (the fallback) is made when it is shown and takes neither value
        // from before: both are given again to the dialog on screen, the folder looked for
        // afresh.
        onVisibleChanged: {
            if (!visible)
                return
            Inventory.propose_export_folder()
            folder = Inventory.export_folder
            currentFile = Inventory.export_folder + "/norva-inventory.csv"
        }
        onAccepted: {
            Inventory.export_inventory(String(file))
        }
    }

    // The outcomes of the page's own actions (an export, a hide from the list)
    // in the 24 px below the page while the record panel, which shows them
    // itself, is closed.
    PageStatusLine {
        objectName: "status_line"
        y: inventory_page.content_height
        width: inventory_page.content_width
        height: 24
        shown: !Inventory.inventory_panel_open
    }

    // The table and the panel are loaded from their files, so that the page's
    // state is handed to each as its required `page` when it is created.
    Row {
        spacing: 16
        height: inventory_page.content_height

        Loader {
            id: inventory_table
            objectName: "inventory_table"
            active: !Inventory.inventory_panel_open || inventory_page.wide
            visible: active
            width: Inventory.inventory_panel_open ? inventory_page.content_width - 456 : inventory_page.content_width
            height: inventory_page.content_height
            Component.onCompleted: setSource(Qt.resolvedUrl("InventoryTable.qml"), { page: page_state })
        }
        Loader {
            id: record_panel
            objectName: "record_panel"
            active: Inventory.inventory_panel_open
            visible: active
            width: inventory_page.wide ? 440 : inventory_page.content_width
            height: inventory_page.content_height
            Component.onCompleted: setSource(Qt.resolvedUrl("RecordPanel.qml"), { page: page_state })
        }
    }

    // Over the whole window, as the window's other questions are: the page's
    // parent covers it.
    Loader {
        objectName: "confirm_pending_question"
        active: page_state.confirming_pending
        x: -inventory_page.x
        y: -inventory_page.y
        width: inventory_page.parent ? inventory_page.parent.width : 0
        height: inventory_page.parent ? inventory_page.parent.height : 0
        sourceComponent: ConfirmPendingServices {}
        onLoaded: {
            const question = item as ConfirmPendingServices
            question.cancel_clicked.connect(inventory_page.close_pending_question)
            question.hide_clicked.connect(inventory_page.confirm_pending_services)
        }
    }

    function close_pending_question() {
        page_state.confirming_pending = false
    }
    // The question closes as the confirmation is asked for; nothing runs after it.
    function confirm_pending_services() {
        page_state.confirming_pending = false
        Inventory.confirm_all_pending_services()
    }
}
