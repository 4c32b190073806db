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
        value: App.inventory_record.parent
    }
    OptionalDetailField {
        width: block.width
        label: "Registrar"
        value: App.inventory_record.registrar
    }
    OptionalDetailField {
        width: block.width
        label: "Registered"
        value: App.inventory_record.registered
    }
    OptionalDetailField {
        width: block.width
        label: "Expires"
        value: App.inventory_record.expires
    }
    OptionalDetailField {
        width: block.width
        label: "CDN / proxy"
        value: App.inventory_record.cdn
    }
}
