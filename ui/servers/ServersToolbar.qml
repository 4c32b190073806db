import QtQuick
import Norva

// The top band of the Servers page: heading, New server, the tag filter, the
// hidden toggle, Import servers, Fit columns, Auto-fit on open and the search
// field. It holds no state: it shows the Servers area's properties and turns
// each user action into one of its actions.
//
// Positions are the page's; the band is 158 px high (more when the action
// row takes two lines beside the editor) and the hidden toggle
// stands 4 px above the page's top edge, level with the heading.
Item {
    id: toolbar

    // The switch between the active and the hidden list: it takes the focus when the
    // hidden list's last row is restored.
    readonly property Item hidden_toggle: hidden_switch

    // The tag filter button asks the page for its popup.
    signal tag_filter_requested()

    // 158 px while the action row is one line; a second line moves the search
    // field and the grid down by its height.
    height: search_field.y + search_field.height

    readonly property string heading: {
        if (Servers.show_hidden_servers)
            return "Hidden servers"
        return Servers.server_tag_filter === "" ? "Servers" : "Servers tagged " + Servers.server_tag_filter
    }
    readonly property real heading_size: {
        const step = App.font_size_step
        return step <= 2 ? 3 * step + 22 : 2 * step + 24
    }

    function focus_tag_filter_button() {
        tag_filter_button.take_focus()
    }

    function fit_columns() {
        Servers.fit_server_columns()
        Servers.server_grid_scroll_x = 0
    }

    Text {
        id: page_title
        objectName: "page_title"
        text: toolbar.heading
        textFormat: Text.PlainText
        font.pixelSize: toolbar.heading_size
        font.weight: 750
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    AppButton {
        objectName: "new_server_button"
        y: 40
        width: 126
        height: 32
        text: "New server"
        primary: true
        fit_to_label: true
        // A new, empty server in the editor; the server exists once the editor saves.
        onClicked: {
            Servers.new_server()
            FormFocusRequests.request_first_field()
        }
    }

    AppButton {
        id: tag_filter_button
        objectName: "tag_filter_button"
        x: 134
        y: 40
        width: 160
        height: 32
        text: Servers.server_tag_filter !== "" ? Servers.server_tag_filter : "Filter tags"
        flat: true
        fit_to_label: true
        onClicked: toolbar.tag_filter_requested()
    }

    AppButton {
        id: hidden_switch
        objectName: "hidden_toggle_button"
        x: toolbar.width - 132
        y: -4
        width: 132
        height: 32
        text: Servers.show_hidden_servers ? "Back to active" : "Hidden (" + Servers.hidden_server_count + ")"
        onClicked: Servers.choose_hidden_servers(!Servers.show_hidden_servers)
    }

    GridToolbarActions {
        id: actions_row
        objectName: "actions_row"
        y: 82
        width: toolbar.width
        spacing: 8
        import_text: "Import servers"
        fit_on_open: App.fit_columns_on_open
        onImport_clicked: Import.open_import_dialog(false)
        onFit_clicked: toolbar.fit_columns()
        onFit_on_open_toggled: checked => {
            App.fit_columns_on_open = checked
            Settings.set_fit_columns_on_open(App.fit_columns_on_open, App.site_fit_columns_on_open)
            if (App.fit_columns_on_open)
                toolbar.fit_columns()
        }
    }

    GridSearchField {
        id: search_field
        y: actions_row.y + Math.max(36, actions_row.height) + 8
        width: toolbar.width
        height: 32
        placeholderText: "Search every field"
        matches: Servers.listed_server_count
        // Shows the text the grid is built from, also when the page is built
        // again. A change that differs from it is the user's: typing, pasting,
        // deleting and a value set by assistive technology alike.
        text: Servers.server_search_text
        onTextChanged: {
            if (text !== Servers.server_search_text)
                Servers.server_search_changed(text)
        }
        // Named for assistive technology whether empty or not: the placeholder
        // goes as soon as something is typed.
        Accessible.name: "Search servers"
    }
}
