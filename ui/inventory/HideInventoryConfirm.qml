import QtQuick
import Norva

// The window's question before the open service or domain is hidden. It
// exists while `Inventory.pending_hide_inventory_id` is not 0: Cancel sets the
// id back to 0, Hide asks the area to hide that entry and leaves the id alone
// (the area clears it on success, so a failed hide keeps the question open).
HideConfirmation {
    readonly property string noun: Inventory.record_kind === 0 ? "service" : "domain"

    title: "Hide this " + noun + "?"
    subject: Inventory.pending_hide_inventory_name
    body: "Move this " + noun + " out of your active list. You can restore it from Hidden records at any time."
    onCancel_clicked: Inventory.pending_hide_inventory_id = 0
    onHide_clicked: Inventory.hide_inventory_entry(Inventory.pending_hide_inventory_id, true)
}
