import QtQml
import QtQuick
import Norva

// What the Inventory page's parts share besides the Inventory area: the page's
// own flags (all false whenever the page is created) and the page's actions,
// each ending in the area's actions. The parts hold this, never the page.
QtObject {
    id: state

    property bool editing: false
    property bool more_columns: false
    property bool more_details_open: false
    property bool edit_access_account: false
    property bool edit_service_relations: false
    property bool show_responsibility: false
    // The question before every pending service is confirmed at once is open.
    property bool confirming_pending: false
    property real content_width: 0
    property real content_height: 0

    // The page shows its save dialog; the area's export runs once a file is chosen.
    signal export_requested()

    readonly property bool domains: Inventory.record_kind !== 0
    readonly property int sort_key: domains ? Inventory.domain_sort : Inventory.service_sort
    readonly property bool server_filter_active: Inventory.inventory_server_filter !== 0

    function sort_column(key) {
        Inventory.sort_inventory(key)
    }
    function open_connections() {
        if (!App.show_guide && !Ports.show_ports_dialog && !Appearance.appearance_open)
            App.navigate(Page.Connections)
    }
    function export_inventory() {
        state.export_requested()
    }
    function open_entry_in_panel(id) {
        Inventory.open_inventory_entry(id)
        state.editing = false
        state.edit_access_account = false
        state.more_details_open = false
        state.edit_service_relations = false
        Inventory.inventory_panel_open = true
    }
    function start_new_record() {
        Inventory.inventory_panel_reset()
        Inventory.inventory_panel_open = true
        state.editing = true
    }
    function show_hidden_records(hidden) {
        Inventory.choose_hidden_inventory(hidden)
    }
    function cancel_editing() {
        Inventory.open_inventory_entry(Inventory.record_id)
        state.editing = false
    }
}
