import QtQuick
import QtQuick.Controls
import Norva

// The Appearance popup: a panel at the window's right edge over a light
// backdrop, with the appearance choices in a scroll area. Every pick restyles
// the window at once; Apply stores all preferences (and closes unless the save
// failed), Cancel, Close and Escape put back what the window had when the
// popup opened. The window builds one per opening (`appearance_open`). While
// it is open the keyboard stays inside it (see ModalFocusScope), on Cancel
// from the start.
ModalFocusScope {
    id: dialog
    dialog_name: "Appearance"

    readonly property bool dark: AppTheme.dark

    function footer_text() {
        if (Appearance.appearance_status_is_error && Appearance.appearance_status !== "")
            return Appearance.appearance_status
        if (Appearance.appearance_preview_pending)
            return "Preview only · not saved yet."
        if (Appearance.appearance_status !== "")
            return Appearance.appearance_status
        return "Your workspace updates as you choose."
    }

    initial_focus: cancel_button
    onEscape_pressed: Appearance.cancel_appearance()

    ModalBackdrop {
        dimming: 0x33 / 255
    }

    Rectangle {
        id: panel
        objectName: "panel"
        readonly property real b: AppTheme.base_size
        width: Math.min(dialog.width - 40, 620)
        height: dialog.height - 92
        x: dialog.width - width - 20
        y: 72
        radius: 8
        color: AppTheme.surface
        border.width: 1
        border.color: dialog.dark ? "#8aa2b8" : "#718579"

        PanelTitle {
            objectName: "title"
            x: 20
            y: 18
            text: "Appearance"
            font.pixelSize: panel.b + 7
        }

        AppButton {
            objectName: "close_button"
            x: panel.width - 88
            y: 12
            width: 72
            height: 36
            text: "Close"
            accessible_label: "Close appearance"
            onClicked: Appearance.cancel_appearance()
        }

        Text {
            objectName: "hint"
            x: 20
            y: 58
            width: Math.max(0, panel.width - 40)
            height: 34
            text: "Changes appear immediately. Apply to keep them, or Cancel to restore your previous appearance."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: AppTheme.muted_text
            font.pixelSize: panel.b
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: scroll
            objectName: "scroll_area"
            x: 20
            y: 100
            width: Math.max(0, panel.width - 40)
            height: Math.max(0, panel.height - 200)
            clip: true
            contentWidth: width
            contentHeight: choices.height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            // Shown for good once the choices are taller than the area.
            readonly property bool scrolls: contentHeight > height
            ScrollBar.vertical: ScrollBar {
                id: scroll_bar
                objectName: "scroll_bar"
                Accessible.name: "Appearance choices, vertical scroll"
                policy: scroll.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            AppearanceChoices {
                id: choices
                objectName: "choices"
                // The choices end before a shown scroll bar, so it covers none of them.
                width: scroll.scrolls ? scroll.width - scroll_bar.width - 6 : scroll.width
                height: 440 + 10 * (panel.b - 11)
                theme_index: App.theme_index
                font_size_step: App.font_size_step
                table_density: App.table_density
                onTheme_index_edited: value => App.theme_index = value
                onFont_size_step_edited: value => App.font_size_step = value
                onTable_density_edited: value => App.table_density = value
                onChoice_changed: Appearance.preview_changed()
            }
        }

        Text {
            objectName: "footer"
            x: 20
            y: panel.height - 92
            width: Math.max(0, panel.width - 40)
            height: 32
            text: dialog.footer_text()
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Appearance.appearance_status_is_error ? (dialog.dark ? "#ffb4ac" : "#a33a32") : AppTheme.muted_text
            font.pixelSize: panel.b - 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AppButton {
            id: cancel_button
            objectName: "cancel_button"
            x: panel.width - 240
            y: panel.height - 52
            width: 100
            height: 36
            text: "Cancel"
            onClicked: Appearance.cancel_appearance()
        }

        AppButton {
            objectName: "apply_button"
            x: panel.width - 128
            y: panel.height - 52
            width: 108
            height: 36
            text: "Apply"
            primary: true
            onClicked: Appearance.apply_appearance()
        }
    }
}
