import QtQuick
import Norva

// The top of the Sites page: the title with "New site" and the hidden-sites
// switch at its right, the action row (Import sites, Fit columns, Auto-fit on
// open) and the search field. It holds no state: it shows window properties
// and turns each user action into a window callback.
Item {
    id: toolbar

    // The switch between the active and the hidden list: it takes the focus when the
    // hidden list's last row is restored.
    readonly property Item hidden_toggle: hidden_switch

    // 148 px while the action row is one line; a second line, or the hidden
    // list's hint, moves the search field and the table down by its height.
    height: search_field.y + search_field.height

    readonly property real title_size: {
        const step = AppTheme.font_size_step
        return step <= 2 ? 3 * step + 22 : 2 * step + 24
    }

    function fit_columns() {
        Sites.fit_site_columns()
    }

    // Beside the editor at the largest text size the buttons leave the title little room: it
    // is cut there, and shown whole in its tooltip and to assistive technology.
    ElidedText {
        objectName: "sites_page_title"
        width: Math.max(0, toolbar.width - 254 - 12)
        text: Sites.show_hidden_sites ? "Hidden sites" : "Sites"
        font.weight: 750
        font.pixelSize: toolbar.title_size
        color: AppTheme.text_color
    }

    AppButton {
        objectName: "new_site_button"
        x: toolbar.width - 254
        y: -4
        width: 112
        height: 32
        text: "New site"
        primary: true
        // The shell fills the form: a new site starts on the default choices.
        onClicked: {
            Sites.new_site()
            FormFocusRequests.request_first_field()
        }
    }

    AppButton {
        id: hidden_switch
        objectName: "hidden_sites_button"
        x: toolbar.width - 132
        y: -4
        width: 132
        height: 32
        text: Sites.show_hidden_sites ? "Back to active" : "Hidden (" + Sites.hidden_site_count + ")"
        onClicked: Sites.choose_hidden_sites(!Sites.show_hidden_sites)
    }

    // The hidden list only copies: a hidden site is restored before it is edited.
    HintText {
        id: hidden_hint
        objectName: "hidden_sites_hint"
        visible: Sites.show_hidden_sites
        y: 40
        width: toolbar.width
        text: "Hidden sites are kept as they were. Restore a site to edit it."
    }

    GridToolbarActions {
        id: action_row
        objectName: "sites_action_row"
        y: hidden_hint.visible ? Math.max(62, hidden_hint.y + hidden_hint.height + 10) : 62
        width: toolbar.width
        spacing: 12
        import_text: "Import sites"
        fit_on_open: App.site_fit_columns_on_open
        onImport_clicked: Import.open_import_dialog(true)
        onFit_clicked: toolbar.fit_columns()
        onFit_on_open_toggled: checked => {
            App.site_fit_columns_on_open = checked
            Settings.set_fit_columns_on_open(App.fit_columns_on_open, App.site_fit_columns_on_open)
            if (App.site_fit_columns_on_open)
                toolbar.fit_columns()
        }
    }

    GridSearchField {
        id: search_field
        y: action_row.y + Math.max(36, action_row.height) + 12
        width: toolbar.width
        height: 38
        placeholderText: "⌕  Search every field"
        matches: Sites.listed_site_count
        // Shows the area's text (kept while the page is away); every edit
        // goes to the area's search at once.
        text: Sites.site_search_text
        onTextEdited: Sites.site_search_changed(text)
        Accessible.name: "Search sites"
    }
}
