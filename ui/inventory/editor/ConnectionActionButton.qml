import QtQuick
import Norva

// Connects to the stored service the way its protocol suggests. The label
// follows the protocol as typed (exact words, case counted); the action itself
// works on the stored service, not on unsaved edits.
Item {
    id: action

    readonly property string protocol: Inventory.record_protocol

    AppButton {
        objectName: "connection_button"
        height: action.height
        // Its label + 28, within the section, never below 28.
        width: Math.max(Math.min(action.width, label_width + 28), 28)
        fit_to_label: true
        text: action.protocol === "SSH" ? "Copy SSH command"
            : action.protocol === "HTTP" || action.protocol === "HTTPS" ? "Open in browser"
            : "Copy connection address"
        enabled: !Inventory.record_pending_confirmation && !Inventory.show_hidden_inventory
        onClicked: Inventory.open_service()
    }
}
