import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The top of the Sites page: the title with "New site" and the hidden-sites
// switch at its right, the action row (Import sites, Fit columns, Auto-fit on
// open) and the search field. It holds no state: it shows window properties
// and turns each user action into a window callback.
Item {
    id: toolbar

    height: 148

    readonly property real title_size: {
        const step = AppTheme.font_size_step
        return step <= 2 ? 3 * step + 22 : 2 * step + 24
    }

    function fit_columns() {
        Sites.fit_site_columns()
    }

    PageTitle {
        objectName: "sites_page_title"
        text: Sites.show_hidden_sites ? "Hidden sites" : "Sites"
        font.pixelSize: toolbar.title_size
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
        onClicked: Sites.new_site()
    }

    AppButton {
        objectName: "hidden_sites_button"
        x: toolbar.width - 132
        y: -4
        width: 132
        height: 32
        text: Sites.show_hidden_sites ? "Back to active" : "Hidden (" + Sites.hidden_site_count + ")"
        onClicked: Sites.choose_hidden_sites(!Sites.show_hidden_sites)
    }

    RowLayout {
        objectName: "sites_action_row"
        y: 62
        width: toolbar.width
        height: 36
        spacing: 12

        AppButton {
            objectName: "import_button"
            Layout.preferredHeight: 36
            text: "Import sites"
            fit_to_label: true
            onClicked: Import.open_import_dialog(true)
        }

        AppButton {
            objectName: "fit_columns_button"
            Layout.preferredHeight: 36
            text: "Fit columns"
            flat: true
            fit_to_label: true
            onClicked: toolbar.fit_columns()
        }

        AppCheckBox {
            id: auto_fit
            objectName: "auto_fit_check"
            Layout.preferredHeight: Math.max(36, implicitHeight)
            text: "Auto-fit on open"
            checked: App.site_fit_columns_on_open
            onToggled: {
                App.site_fit_columns_on_open = checked
                Settings.set_fit_columns_on_open(App.fit_columns_on_open, App.site_fit_columns_on_open)
                if (App.site_fit_columns_on_open)
                    toolbar.fit_columns()
            }
        }

        Item {
            objectName: "actions_filler"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
        }
    }

    TextField {
        id: search_field
        objectName: "search_field"
        y: 110
        width: toolbar.width
        height: 38
        placeholderText: "⌕  Search every field"
        font.pixelSize: AppTheme.base_size
        color: AppTheme.text_color
        placeholderTextColor: AppTheme.secondary_text_color
        selectByMouse: true
        leftPadding: 10
        rightPadding: 10
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Rectangle {
            radius: 5
            color: AppTheme.surface_color
            border.width: search_field.activeFocus ? 2 : 1
            border.color: search_field.activeFocus ? AppTheme.focus_color : AppTheme.border_color
        }
        // Shows the area's text (kept while the page is away); every edit
        // goes to the area's search at once.
        text: Sites.site_search_text
        onTextEdited: Sites.site_search_changed(text)
    }
}
