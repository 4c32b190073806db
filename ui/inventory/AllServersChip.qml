import QtQuick
import Norva

// Undoes a one-server filter of the inventory: the lists show every server's
// records again.
AppButton {
    objectName: "all_servers_button"
    text: "All servers"
    fit_to_label: true
    flat: true
    onClicked: Inventory.clear_inventory_server_filter()
}
