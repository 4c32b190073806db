import QtQuick
import Norva

// "Import, backup, and demo": the duplicate-import policy and the number of
// backups to keep (window values, stored by "Save settings"), "Create backup
// now" (the copy runs away from the window; the button waits for it) and
// "Restore a backup…" (the restore dialog), and the demo workspace's note and
// buttons. The demo note wraps in the
// room left of the demo buttons; a taller note makes the section taller.
SettingsSection {
    id: section

    readonly property bool dark: AppTheme.dark
    readonly property real demo_buttons_x: App.demo_active ? width - 350 : width - 180
    readonly property real note_width: Math.max(0, Math.min(480, demo_buttons_x - 30))

    // The backups choice shows 30 for any number it does not offer.
    function backups_choice(kept) {
        return kept === 1 || kept === 3 || kept === 7 || kept === 14 ? kept : 30
    }

    height: Math.max(206, 148 + demo_note.implicitHeight + 16)
    title: "Import, backup, and demo"

    component Caption: FieldCaption {
        y: 58
        font.pixelSize: AppTheme.base_size - 1
    }
    component DemoButton: AppButton {
        y: 146
        width: 160
        height: 36
    }
    component OpenDemoButton: DemoButton {
        objectName: "open_demo"
        text: "Open demo"
        onClicked: Workspace.open_demo()
    }
    component ResetDemoButton: DemoButton {
        objectName: "reset_demo"
        text: "Reset demo"
        onClicked: Workspace.reset_demo()
    }
    component ExitDemoButton: DemoButton {
        objectName: "exit_demo"
        text: "Exit demo"
        onClicked: Workspace.exit_demo()
    }

    Caption {
        objectName: "duplicates_caption"
        x: 20
        text: "DUPLICATE IMPORTS"
    }
    IdChoiceBox {
        objectName: "duplicates_choice"
        x: 20
        y: 78
        width: 200
        height: 34
        model: [{ value: 0, text: "Create new" }, { value: 1, text: "Skip existing" },
                { value: 2, text: "Update existing" }]
        chosen_value: Settings.import_duplicate_policy
        onChosen: policy => Settings.import_duplicate_policy = policy
        accessible_label: "Duplicate imports"
    }

    Caption {
        objectName: "backups_caption"
        x: 244
        text: "BACKUPS TO KEEP"
    }
    IdChoiceBox {
        objectName: "backups_choice"
        x: 244
        y: 78
        width: 140
        height: 34
        model: [{ value: 1, text: "1" }, { value: 3, text: "3" }, { value: 7, text: "7" },
                { value: 14, text: "14" }, { value: 30, text: "30" }]
        chosen_value: section.backups_choice(Settings.backup_retention)
        onChosen: count => Settings.backup_retention = count
        accessible_label: "Backups to keep"
    }

    AppButton {
        objectName: "create_backup"
        x: 408
        y: 78
        width: 174
        height: 34
        text: "Create backup now"
        // It stays enabled while its copy runs, so the keyboard stays on it (a press
        // meanwhile does nothing); the status line says when the copy is done.
        enabled: !App.demo_active
        onClicked: {
            if (!Workspace.backup_running)
                Workspace.create_backup()
        }
    }

    AppButton {
        objectName: "open_restore"
        x: 598
        y: 78
        width: 190
        height: 34
        text: "Restore a backup…"
        enabled: !App.demo_active && !Workspace.backup_running
        onClicked: Workspace.open_restore()
    }

    Rectangle {
        objectName: "divider"
        x: 20
        y: 132
        width: Math.max(0, section.width - 40)
        height: 1
        color: AppTheme.subtle_background
    }

    Text {
        id: demo_note
        objectName: "demo_note"
        x: 20
        y: 148
        width: section.note_width
        text: App.demo_active
              ? "You are editing fictional local demo data. Your real workspace is untouched."
              : "Try a complete fictional workspace without changing your records."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: AppTheme.base_size
        color: App.demo_active ? (section.dark ? "#f4cf8e" : "#76501d") : AppTheme.muted_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "reset_demo_slot"
        active: App.demo_active
        x: section.width - 350
        sourceComponent: ResetDemoButton {}
    }
    Loader {
        objectName: "open_demo_slot"
        active: !App.demo_active
        x: section.width - 180
        sourceComponent: OpenDemoButton {}
    }
    Loader {
        objectName: "exit_demo_slot"
        active: App.demo_active
        x: section.width - 180
        sourceComponent: ExitDemoButton {}
    }
}
