import QtQuick
import Norva

// Undoes a one-server filter of the inventory: the lists show every server's
// records again.
AppButton {
    required property InventoryPageState page

    objectName: "all_servers_button"
    text: "All servers"
    fit_to_label: true
    flat: true
    onClicked: page.clear_server_filter()
}
