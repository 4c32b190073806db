import QtQuick
import Norva

// The registration facts of a domain, each only while it is recorded, 12 px
// apart; with none recorded the block takes no height.
Column {
    id: block

    spacing: 12

    OptionalDetailField {
        width: block.width
        label: "Parent domain"
        value: Inventory.record_parent
    }
    OptionalDetailField {
        width: block.width
        label: "Registrar"
        value: Inventory.record_registrar
    }
    OptionalDetailField {
        width: block.width
        label: "Registered"
        value: Inventory.record_registered
    }
    OptionalDetailField {
        width: block.width
        label: "Expires"
        value: Inventory.record_expires
    }
    OptionalDetailField {
        width: block.width
        label: "CDN / proxy"
        value: Inventory.record_cdn
    }
}
