import QtQuick
import Norva

// The footer bar of the Settings page: the outcome of the last action (an
// error first, then a pending preview, then any status text) and "Save
// settings", which stores every preference together.
Rectangle {
    id: footer

    readonly property bool dark: AppTheme.dark

    function note_text() {
        if (App.status_is_error && App.status_text !== "")
            return App.status_text
        if (Appearance.appearance_preview_pending)
            return "Preview only · save settings to keep your choices."
        if (App.status_text !== "")
            return App.status_text
        return "Appearance, import and backup preferences are saved together."
    }

    height: 64
    color: AppTheme.surface
    radius: 6
    border.width: 1
    border.color: AppTheme.border_color

    Text {
        objectName: "note"
        x: 16
        y: 10
        width: Math.max(0, footer.width - 220)
        height: 44
        text: footer.note_text()
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        // A long outcome (a backup's path) is cut to the bar's two lines; the
        // whole text stays the note's accessible label.
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: AppTheme.base_size
        color: App.status_is_error ? (footer.dark ? "#ffb4ac" : "#a33a32") : AppTheme.muted_text
        // The page's status bar, read when asked; each outcome is heard when it
        // comes from the window's alert (AnnouncementRegion).
        Accessible.role: Accessible.StatusBar
        Accessible.name: text
    }

    AppButton {
        objectName: "save_settings"
        x: footer.width - 184
        y: 12
        width: 168
        height: 40
        text: "Save settings"
        primary: true
        onClicked: Appearance.apply_appearance()
    }
}
