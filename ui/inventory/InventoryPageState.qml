import QtQml
import QtQuick
import Norva

// What the Inventory page's parts share besides the window: the page's own
// flags (all false whenever the page is created) and the page's actions, each
// ending in the window's callbacks. The parts hold this, never the page.
QtObject {
    id: state

    property bool editing: false
    property bool more_columns: false
    property bool more_details_open: false
    property bool edit_access_account: false
    property bool edit_service_relations: false
    property bool show_responsibility: false
    property real content_width: 0
    property real content_height: 0

    // The page shows its save dialog; the window's export runs once a file is chosen.
    signal export_requested()

    readonly property bool domains: App.inventory_record.kind !== 0
    readonly property int sort_key: domains ? App.domain_sort : App.service_sort
    readonly property bool server_filter_active: App.inventory_server_filter !== 0 // qmllint disable type

    function sort_column(key) {
        App.invoke_sort_column(state.domains ? 2 : 1, key)
    }
    function clear_server_filter() {
        App.inventory_server_filter = 0
        App.invoke_inventory_refresh()
    }
    function open_connections() {
        if (!App.show_guide && !App.show_ports_dialog && !Appearance.appearance_open)
            App.invoke_navigate(7)
    }
    function export_inventory() {
        state.export_requested()
    }
    function open_entry_in_panel(id) {
        App.invoke_open_inventory_entry(id)
        state.editing = false
        state.edit_access_account = false
        state.more_details_open = false
        state.edit_service_relations = false
        App.inventory_panel_open = true
    }
    function start_new_record() {
        App.invoke_inventory_panel_reset(App.inventory_record.kind)
        App.inventory_panel_open = true
        state.editing = true
    }
    function show_hidden_records(hidden) {
        App.show_hidden_inventory = hidden
        App.invoke_inventory_panel_reset(App.inventory_record.kind)
    }
    function cancel_editing() {
        App.invoke_open_inventory_entry(App.inventory_record.id) // qmllint disable type
        state.editing = false
    }
}
