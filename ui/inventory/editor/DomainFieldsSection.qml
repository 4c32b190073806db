import QtQuick
import QtQuick.Layouts
import Norva

// A domain's registration facts, each typed straight into the record panel's
// record; the save checks them, this section refuses nothing.
ColumnLayout {
    spacing: 8

    RecordFieldCaption { objectName: "parent_caption"; text: "PARENT DOMAIN / REGISTRAR"; Layout.fillWidth: true }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        EditorTextField {
            objectName: "parent_field"
            placeholderText: "example.com (optional)"
            text: Inventory.record_parent
            onTextEdited: Inventory.record_parent = text
            Layout.preferredWidth: 1
            Accessible.name: "Parent domain"
            error_key: "record_parent"
        }
        EditorTextField {
            objectName: "registrar_field"
            placeholderText: "Registrar"
            text: Inventory.record_registrar
            onTextEdited: Inventory.record_registrar = text
            Layout.preferredWidth: 1
            Accessible.name: "Domain registrar"
        }
    }

    RecordFieldCaption { objectName: "dates_caption"; text: "REGISTERED / EXPIRES (YYYY-MM-DD)"; Layout.fillWidth: true }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        EditorTextField {
            objectName: "registered_field"
            placeholderText: "2026-01-01"
            text: Inventory.record_registered
            onTextEdited: Inventory.record_registered = text
            Layout.preferredWidth: 1
            Accessible.name: "Registration date YYYY-MM-DD"
            error_key: "record_registered"
        }
        EditorTextField {
            objectName: "expires_field"
            placeholderText: "2027-01-01"
            text: Inventory.record_expires
            onTextEdited: Inventory.record_expires = text
            Layout.preferredWidth: 1
            Accessible.name: "Expiry date YYYY-MM-DD"
            error_key: "record_expires"
        }
    }

    RecordFieldCaption { objectName: "cdn_caption"; text: "CDN / PROXY"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "cdn_field"
        placeholderText: "Cloudflare proxied; zone/account reference"
        text: Inventory.record_cdn
        onTextEdited: Inventory.record_cdn = text
        Accessible.name: "CDN or proxy"
    }

    RecordFieldCaption { objectName: "dns_caption"; text: "DNS TARGET / ACCESS ADDRESS"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "dns_field"
        placeholderText: "CNAME or public address (not the origin)"
        text: Inventory.record_address
        onTextEdited: Inventory.record_address = text
        Accessible.name: "Access address or DNS target"
    }
}
