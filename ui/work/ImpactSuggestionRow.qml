import QtQuick
import Norva

// One potential impact: its kind, the resource and why it is suggested, with
// "Ignore" (review it as ignored) and "Add" (take it into the scope). A card
// hidden by the kind filter takes no room in the list.
Item {
    id: suggestion

    required property string kind_label
    required property string label
    required property string reason
    required property double asset_id
    // Empty for a resource of a project; a suggestion over the estate's links
    // names its resource by type word and id.
    required property string resource_type

    // Whether the review's kind filter shows this card: every card while it
    // is 0, else only those of its kind.
    property bool shown: {
        switch (Work.impact_filter) {
        case 0: return true
        case 1: return kind_label === "Domain"
        case 2: return kind_label === "Certificate"
        case 3: return kind_label === "Website"
        case 4: return kind_label === "Service"
        case 5: return kind_label === "Server"
        case 6: return kind_label === "Business"
        default: return false
        }
    }

    readonly property color tint: AppTheme.dark ? "#493c29" : "#fff6e7"
    readonly property color ink: AppTheme.dark ? "#f4cf8e" : "#76501d"

    // As wide as its owner makes it, the texts taking what the buttons leave.
    width: 390
    // A card hidden by the kind filter leaves no gap in the list.
    height: shown ? 40 : 0

    Rectangle {
        objectName: "suggestion_card"
        visible: suggestion.shown
        width: suggestion.width
        height: 40
        color: suggestion.tint
        border.width: 1
        border.color: suggestion.tint

        component CardText: Text {
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.base_size - 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        CardText {
            objectName: "suggestion_kind"
            color: suggestion.ink
            x: 8
            y: 2
            width: 72
            height: 18
            text: suggestion.kind_label
            font.weight: 700
        }
        CardText {
            objectName: "suggestion_title"
            color: suggestion.ink
            x: 82
            y: 2
            width: ignore_button.x - 90
            height: 18
            text: suggestion.label
        }
        CardText {
            objectName: "suggestion_reason"
            color: suggestion.ink
            x: 82
            y: 20
            width: ignore_button.x - 90
            height: 16
            text: suggestion.reason
        }
        AppButton {
            id: ignore_button
            objectName: "ignore_button"
            // Each button as wide as its word at every text size, the texts taking the rest.
            x: add_button.x - 6 - width
            y: 6
            width: Math.max(54, implicitWidth)
            height: 28
            text: "Ignore"
            accessible_label: "Ignore " + suggestion.label
            onClicked: suggestion.resource_type === ""
                       ? Work.ignore_impact(suggestion.asset_id)
                       : Work.ignore_link_impact(suggestion.resource_type, suggestion.asset_id)
        }
        AppButton {
            id: add_button
            objectName: "add_button"
            x: suggestion.width - 8 - width
            y: 6
            width: Math.max(54, implicitWidth)
            height: 28
            text: "Add"
            accessible_label: "Add " + suggestion.label + " to the scope"
            onClicked: suggestion.resource_type === ""
                       ? Work.add_impact_to_scope(suggestion.asset_id)
                       : Work.add_link_impact_to_scope(suggestion.resource_type, suggestion.asset_id)
        }
    }
}
