import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The optional facts of a service or domain: business or system, tags and
// notes, with the kind's own block between the business and the tags (the
// transport and address of a service, the registration of a domain). Every
// input edits the record panel's record directly, exactly as typed.
ColumnLayout {
    spacing: 8

    RecordFieldCaption { objectName: "business_caption"; text: "BUSINESS / SYSTEM (OPTIONAL)"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "business_field"
        placeholderText: "Customer platform"
        text: Inventory.record_business
        onTextEdited: Inventory.record_business = text
        Accessible.name: "Business or system"
        error_key: "record_business"
    }

    EditorBlock {
        objectName: "transport_block"
        active: Inventory.record_kind === 0
        sourceComponent: TransportAddressSection {}
    }
    EditorBlock {
        objectName: "domain_block"
        active: Inventory.record_kind === 1
        sourceComponent: DomainFieldsSection {}
    }

    RecordFieldCaption { objectName: "tags_caption"; text: "TAGS (COMMA-SEPARATED)"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "tags_field"
        placeholderText: "production, orders, critical"
        text: Inventory.record_tags
        onTextEdited: Inventory.record_tags = text
        Accessible.name: "Tags separated by commas"
    }

    RecordFieldCaption { objectName: "notes_caption"; text: "NOTES"; Layout.fillWidth: true }
    // Fixed at 78 px however many lines it holds; it scrolls inside.
    ScrollView {
        objectName: "notes_scroll"
        ScrollBar.vertical.Accessible.name: "Notes, vertical scroll"
        ScrollBar.horizontal.Accessible.name: "Notes, horizontal scroll"
        Layout.fillWidth: true
        Layout.preferredHeight: 78
        Layout.minimumHeight: 78
        Layout.maximumHeight: 78
        // Framed like the single-line inputs above it, so the empty area reads as a field.
        background: Rectangle {
            color: palette.base
            border.width: 1
            border.color: AppTheme.border_color
        }
        TextArea {
            objectName: "notes_field"
            text: Inventory.record_notes
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            onTextChanged: if (text !== Inventory.record_notes) Inventory.record_notes = text
            Accessible.name: "Notes"
            // Tab, with Ctrl or Shift too, moves on through the form as from every other
            // field: typed as a character it kept the keyboard in the notes, short of
            // "Save record", and put tabs into what is saved. A pasted tab stays.
            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                    return
                event.accepted = true
                const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                const next = nextItemInFocusChain(forward)
                if (next)
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            }
        }
    }
}
