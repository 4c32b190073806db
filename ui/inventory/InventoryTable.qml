import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The list side of the Inventory page: the title with "Connections", "Export
// CSV" and "New", the scope label with the All-servers chip and the
// active/hidden choice, the hidden-records note, the offer to confirm every
// pending service at once, the search, "More columns" and the services or
// domains table. It keeps nothing of its own: every value
// is the page's or the window's, so a re-created table shows them at once.
ColumnLayout {
    id: list

    required property InventoryPageState page

    readonly property bool domains: page.domains
    readonly property bool more: page.more_columns
    readonly property var service_titles: ["Service", "Hosting servers", "Port", "Protocol",
                                           "Version", "Status", "Tags"]
    readonly property var domain_titles: ["Domain", "Origin servers", "Parent domain",
                                          "Registrar", "Expiry", "CDN", "Tags"]

    spacing: 8

    function ask_to_confirm_pending() {
        list.page.confirming_pending = true
    }

    RowLayout {
        objectName: "title_bar"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.minimumHeight: 44
        Layout.maximumHeight: 44
        spacing: 8

        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            text: list.domains ? "Domains" : "Services"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size + 11
            font.weight: 750
            color: AppTheme.text_color
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppButton {
            objectName: "connections_button"
            Layout.preferredHeight: 44
            text: "Connections"
            fit_to_label: true
            onClicked: list.page.open_connections()
        }
        AppButton {
            objectName: "export_button"
            Layout.preferredHeight: 44
            text: "Export CSV"
            fit_to_label: true
            flat: true
            onClicked: list.page.export_inventory()
        }
        AppButton {
            objectName: "new_button"
            Layout.preferredHeight: 44
            text: "New"
            fit_to_label: true
            primary: true
            // A new record is saved into the active list, so it is started from
            // there; the hidden list's note says so.
            enabled: !Inventory.show_hidden_inventory
            Accessible.description: enabled ? "" : "New records are added from Active records."
            onClicked: list.page.start_new_record()
        }
    }

    RowLayout {
        objectName: "filter_row"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.minimumHeight: 36
        spacing: 16

        BodyText {
            objectName: "scope_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: Inventory.inventory_server_filter_label
            textFormat: Text.PlainText
            color: AppTheme.secondary_text_color
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            objectName: "all_servers_chip"
            active: list.page.server_filter_active
            visible: active
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            // The chip's own width: its label + 24, at most + 28.
            Layout.maximumWidth: implicitWidth + 4
            sourceComponent: AllServersChip {}
        }
        IdChoiceBox {
            id: visibility
            objectName: "visibility_choice"
            Layout.minimumWidth: 190
            Layout.maximumWidth: 190
            Layout.preferredWidth: 190
            Layout.fillHeight: true
            model: [{ value: false, text: "Active records" }, { value: true, text: "Hidden records" }]
            chosen_value: Inventory.show_hidden_inventory
            onChosen: hidden => list.page.show_hidden_records(hidden)
            accessible_label: "Record visibility"
        }
    }

    Loader {
        objectName: "hidden_records_note"
        active: Inventory.show_hidden_inventory
        visible: active
        Layout.fillWidth: true
        sourceComponent: HiddenRecordsNote {}
    }

    // Beside the one-by-one confirmation in the record panel: the services an
    // import made for its new servers can be confirmed together.
    Loader {
        objectName: "confirm_pending_services"
        active: !list.domains && !Inventory.show_hidden_inventory && Inventory.pending_service_count > 0
        visible: active
        Layout.preferredHeight: 36
        sourceComponent: AppButton {
            height: 36
            text: Inventory.pending_service_count === 1 ? "Confirm 1 pending service"
                  : "Confirm all " + Inventory.pending_service_count + " pending services"
        }
        // It stamps every one as verified: the page asks first.
        onLoaded: (item as AppButton).clicked.connect(list.ask_to_confirm_pending)
    }

    TextField {
        id: inventory_search
        objectName: "search_field"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: 36
        placeholderText: "Search name, tag, note, host, version\u2026"
        text: Inventory.inventory_search
        onTextEdited: Inventory.search_inventory(text)
        Accessible.name: "Search inventory"

        SearchMatchesSaid {
            field: inventory_search
            matches: Inventory.inventory_rows.count
        }
    }

    AppCheckBox {
        objectName: "more_columns"
        Layout.preferredHeight: 28
        text: "More columns"
        checked: list.page.more_columns
        onToggled: list.page.more_columns = checked
    }

    DataTable {
        id: table
        objectName: "inventory_data_table"
        table_name: list.domains ? "Domains" : "Services"
        Layout.fillWidth: true
        Layout.fillHeight: true
        columns: list.domains ? list.domain_titles : list.service_titles
        column_visible: list.domains ? [true, true, list.more, list.more, true, true, list.more]
                                     : [true, true, true, true, list.more, true, list.more]
        column_weights: Inventory.inventory_table_widths
        rows: Inventory.inventory_rows
        selected_id: Inventory.record_id
        sort_key: list.page.sort_key
        hosting_column: 1
        empty_text: {
            const kind = list.domains ? "domain" : "service"
            if (Inventory.inventory_search.trim() !== "" || Number(Inventory.inventory_server_filter) !== 0)
                return "No matching records."
            if (Inventory.show_hidden_inventory)
                return "No hidden " + kind + "s."
            return "No " + kind + "s yet. Choose New to add one."
        }
        row_action_label: Inventory.show_hidden_inventory ? "Restore" : "View"
        // The hidden list emptied while it stays shown (its rebuild failed): the way back to
        // the active list. A restore of the last one goes back there itself (below).
        focus_when_empty: Inventory.show_hidden_inventory ? visibility : null
        onSort_requested: key => list.page.sort_column(key)
        onOpen_hosting_servers: id => Ports.show_hosting_servers(id)
        onOpen_row: id => {
            if (Inventory.show_hidden_inventory)
                Inventory.hide_inventory_entry(id, false)
            else
                list.page.open_entry_in_panel(id)
        }
    }

    // The last hidden record restored, the table is back on the active records: the keyboard
    // goes to the restored record's row, where the user's next step with it is.
    Connections {
        target: Inventory
        function onRestored_entry_listed(id) {
            table.focus_record(id)
        }
    }
}
