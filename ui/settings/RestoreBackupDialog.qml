import QtQuick
import QtQuick.Controls
import Norva

// The restore dialog over a dimmed window: the backups newest first, each
// with its time, its kind and its size; the one chosen is kept by its file
// name. "Restore…" asks first, naming the backup; only "Replace workspace"
// replaces the store, and the window reads every page again. A refusal stays
// in the dialog with its reason. While it is open the keyboard stays inside it
// (see ModalFocusScope).
ModalFocusScope {
    id: dialog
    dialog_name: "Restore a backup"

    initial_focus: close_button
    onEscape_pressed: Workspace.restore_confirming ? Workspace.back_from_restore_question()
                                                   : Workspace.close_restore()

    readonly property real b: AppTheme.base_size
    readonly property bool asking: Workspace.restore_confirming

    // The question is read with the dialog, as its description, besides being heard
    // when it is asked (AnnouncementRegion).
    Accessible.description: asking ? Workspace.restore_question : ""

    // Where the chosen backup stood in the list, for when it goes.
    property int chosen_index: -1

    // The list's row for `file_name`, -1 when it is not built.
    function index_of(file_name) {
        for (let i = 0; i < list.count; ++i) {
            const entry = list.itemAtIndex(i)
            if (entry && entry.file_name === file_name)
                return i
        }
        return -1
    }

    // The chosen backup went (removed, or pruned by a newer backup) and Restore…
    // with it: the keyboard goes to the backup that took its place in the list,
    // or the one above it at the end, to choose another; with none left, to Close.
    function focus_after_choice_went(index) {
        list.forceLayout()
        if (list.count === 0) {
            close_button.take_focus()
            return
        }
        const at = Math.max(0, Math.min(index, list.count - 1))
        list.positionViewAtIndex(at, ListView.Contain)
        const entry = list.itemAtIndex(at) as AppButton
        if (entry)
            entry.take_focus()
        else
            close_button.take_focus()
    }

    // Asked: the safe answer. Left, by Back or by a refusal: Close, unless the
    // chosen backup went meanwhile (the refusal says so).
    onAskingChanged: {
        if (asking) {
            chosen_index = index_of(Workspace.restore_choice)
            back_button.take_focus()
        } else if (Workspace.restore_choice === "" && Workspace.restore_message !== "") {
            focus_after_choice_went(chosen_index)
        } else {
            close_button.take_focus()
        }
    }

    ModalBackdrop {}

    Rectangle {
        id: card
        objectName: "panel"
        width: Math.min(dialog.width - 48, 620)
        height: Math.min(dialog.height - 48, 460)
        x: (dialog.width - width) / 2
        y: (dialog.height - height) / 2
        radius: 8
        color: AppTheme.surface
        border.width: 1
        border.color: AppTheme.border_color

        Text {
            id: title
            objectName: "title"
            x: 24
            y: 24
            width: card.width - 48
            text: "Restore a backup"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: dialog.b + 5
            font.weight: 700
            color: AppTheme.text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: note
            objectName: "note"
            x: 24
            y: 62
            width: card.width - 48
            text: dialog.asking ? Workspace.restore_question
                                : "Choose the backup to bring back. Your workspace as it is now is copied to the backups folder first."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: dialog.b
            color: dialog.asking ? AppTheme.text_color : AppTheme.muted_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "backup_list"
            x: 24
            y: note.y + note.height + 16
            width: card.width - 48
            height: Math.max(0, message.y - 12 - y)
            visible: !dialog.asking
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            model: Workspace.backup_rows
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                Accessible.ignored: true
                Accessible.name: "Backups, vertical scroll"
            }
            delegate: AppButton {
                id: entry
                required property string file_name
                required property string time_text
                required property string kind_text
                required property string size_text
                objectName: "backup_" + entry.file_name
                width: ListView.view ? ListView.view.width - 12 : 0
                height: 34
                flat: true
                text_alignment: Text.AlignLeft
                text: entry.time_text + "   " + entry.kind_text + "   " + entry.size_text
                accessible_label: entry.time_text + ", " + entry.kind_text + ", " + entry.size_text
                accessible_checkable: true
                checked: entry.file_name === Workspace.restore_choice
                onClicked: Workspace.restore_choice = entry.file_name
            }
        }

        Text {
            objectName: "no_backups"
            x: 24
            y: list.y
            width: card.width - 48
            visible: !dialog.asking && list.count === 0
            text: "There are no backups yet: \"Create backup now\" makes one."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: dialog.b
            color: AppTheme.muted_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: message
            objectName: "restore_message"
            x: 24
            y: card.height - 24 - 36 - 12 - height
            width: card.width - 48
            text: Workspace.restore_message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: dialog.b
            color: AppTheme.dark ? "#ffb4ac" : "#a33a32"
            // Read when asked, as every message line is; each message is heard from the
            // window's alert (AnnouncementRegion), so an empty line is no alert of its own.
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
        }

        AppButton {
            id: close_button
            objectName: "close_button"
            visible: !dialog.asking
            x: card.width - 24 - 150 - 12 - 100
            y: card.height - 60
            width: 100
            height: 36
            text: "Close"
            accessible_label: "Close restore"
            onClicked: Workspace.close_restore()
        }
        AppButton {
            objectName: "restore_button"
            visible: !dialog.asking
            x: card.width - 24 - 150
            y: card.height - 60
            width: 150
            height: 36
            text: "Restore…"
            primary: true
            enabled: Workspace.restore_choice !== "" && !Workspace.backup_running
            onClicked: {
                const at = dialog.index_of(Workspace.restore_choice)
                Workspace.ask_restore()
                if (!Workspace.restore_confirming && Workspace.restore_choice === "")
                    dialog.focus_after_choice_went(at)
            }
        }

        AppButton {
            id: back_button
            objectName: "back_button"
            visible: dialog.asking
            x: card.width - 24 - 190 - 12 - 100
            y: card.height - 60
            width: 100
            height: 36
            text: "Back"
            enabled: !Workspace.backup_running
            onClicked: Workspace.back_from_restore_question()
        }
        AppButton {
            objectName: "replace_button"
            visible: dialog.asking
            x: card.width - 24 - 190
            y: card.height - 60
            width: 190
            height: 36
            text: Workspace.backup_running ? "Restoring…" : "Replace workspace"
            primary: true
            enabled: !Workspace.backup_running
            onClicked: Workspace.restore_backup()
        }
    }
}
