import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The business details panel beside the businesses table: name, tags, notes
// and the responsibility section, with "Save business" and, for a stored
// business, "Hide business" or "Restore business". Every field is the area's;
// nothing is checked here, the store refuses what it does not accept.
Rectangle {
    id: panel

    // A row that opened the panel gets the focus back when it closes.
    readonly property bool focus_returns: true

    FormFocus {
        form: panel
        first_field: business_name_field
        record: Relationships.business_edit_id
    }

    Layout.preferredWidth: 340
    Layout.minimumWidth: 340
    Layout.maximumWidth: 340
    Layout.fillHeight: true
    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.border_color

    component Label: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component Field: TextField {
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        font.pixelSize: AppTheme.base_size
        color: AppTheme.text_color
        selectByMouse: true
    }

    ColumnLayout {
        x: 12
        y: 12
        width: parent.width - 24
        height: parent.height - 24
        spacing: 10

        ScrollView {
            id: scroll
            ScrollBar.vertical.Accessible.name: "Business details, vertical scroll"
            ScrollBar.horizontal.Accessible.name: "Business details, horizontal scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 10
                RowLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Label {
                        text: "Business details"
                        font.weight: 700
                    }
                    AppButton {
                        objectName: "close_details"
                        text: "Close"
                        flat: true
                        fit_to_label: true
                        Layout.preferredHeight: 36
                        onClicked: Relationships.business_details_open = false
                    }
                }
                Label { text: "Name" }
                Field {
                    id: business_name_field
                    objectName: "business_name"
                    text: Relationships.business_name
                    onTextEdited: Relationships.business_name = text
                    Accessible.name: "Business name"
                }
                Label { text: "Tags" }
                Field {
                    objectName: "business_tags"
                    text: Relationships.business_tags
                    onTextEdited: Relationships.business_tags = text
                    Accessible.name: "Business tags"
                }
                Label { text: "Notes" }
                Field {
                    objectName: "business_notes"
                    text: Relationships.business_notes
                    onTextEdited: Relationships.business_notes = text
                    Accessible.name: "Business notes"
                }
                ResponsibilityToggle {
                    objectName: "responsibility_toggle"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Infinity
                    responsibility: Relationships.business_responsibility
                    section: Component {
                        ResponsibilitySection {}
                    }
                    onResponsibility_edited: record => Relationships.business_responsibility = record
                    onOpen_documentation: url => Clipboard.open_documentation_link(url)
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            AppButton {
                objectName: "save_business"
                text: "Save business"
                primary: true
                fit_to_label: true
                Layout.preferredHeight: 36
                enabled: !Relationships.show_hidden_businesses
                onClicked: Relationships.save_business()
            }
            AppButton {
                objectName: "business_visibility"
                visible: Relationships.business_edit_id !== 0
                text: Relationships.show_hidden_businesses ? "Restore business" : "Hide business"
                fit_to_label: true
                Layout.preferredHeight: 36
                onClicked: Relationships.archive_business()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
