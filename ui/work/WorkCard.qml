import QtQuick
import QtQuick.Controls
import Norva

// One work card: title, kind and checklist progress, status with the status
// change that fits it ("Start", "Done", "Resume", "Reopen") and, for ready or
// in-progress work, "Block"; priority and due state below, then what the
// scope holds of each kind, short ("1P · 2S · 1B"), in whole words in its
// tooltip and for a screen reader. Activating
// the card (click, Space or Return while focused, or the accessibility press)
// opens the item in the editor.
FocusScope {
    id: card

    required property string title
    required property string kind_label
    required property string checklist
    required property string status_label
    required property string priority
    required property string due_label
    required property string due_at
    required property string scope
    required property string scope_words
    // The status as its word, and what the core says the card may do with it.
    required property string status
    required property string next_status_label
    required property string next_status
    required property bool can_block
    // The row as a whole, for its id (a property cannot be called `id`).
    required property var model
    readonly property double item_id: card.model.id

    property real card_width: 0
    property real font_size: AppTheme.base_size
    property real small_font_size: AppTheme.base_size - 1

    readonly property string summary_label: title + ", " + status_label + ", " + priority
    readonly property color alert: AppTheme.dark ? "#ffb4ac" : "#a33a32"
    readonly property color positive: AppTheme.dark ? "#8bdcc7" : "#16715e"
    readonly property color warning: AppTheme.dark ? "#f4cf8e" : "#76501d"

    function open() {
        Work.open_work_item(card.item_id)
    }

    function block() {
        Work.change_work_status(card.item_id, "blocked")
    }

    width: card_width
    height: 82
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: summary_label
    Accessible.description: "Activate to open work details."
    Accessible.onPressAction: card.open()

    Keys.onPressed: event => {
        if (event.text === " " || event.text === "\r" || event.text === "\n") {
            event.accepted = true
            card.open()
        }
    }

    Rectangle {
        objectName: "card_background"
        anchors.fill: parent
        color: AppTheme.surface_color
        border.width: card.activeFocus ? 2 : 0
        border.color: AppTheme.focus_color
    }

    Rectangle {
        objectName: "divider"
        y: 81
        width: card.card_width
        height: 1
        color: AppTheme.subtle_background
    }

    MouseArea {
        objectName: "open_area"
        width: card.card_width - 108
        height: 82
        cursorShape: Qt.PointingHandCursor
        onClicked: card.open()
    }

    ElidedText {
        objectName: "card_title"
        x: 14
        y: 8
        // Ends 8 px before the status label's text, which is right-aligned in its slot.
        width: Math.max(0, card.card_width - 226 + 116 - status_slot.contentWidth - 8 - 14)
        height: 24
        text: card.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: card.font_size
        font.weight: 700
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ElidedText {
        objectName: "card_kind_line"
        x: 14
        y: 32
        width: 180
        height: 16
        text: card.kind_label + "  ·  " + card.checklist
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: card.small_font_size
        color: AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: status_slot
        objectName: "card_status"
        x: card.card_width - 226
        y: 8
        width: 116
        height: 20
        clip: true
        text: card.status_label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font.pixelSize: card.small_font_size
        font.weight: 700
        color: card.status === "done" ? AppTheme.secondary_text_color
             : card.status === "blocked" ? card.alert : card.positive
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    AppButton {
        objectName: "status_action_button"
        x: card.card_width - 102
        y: 5
        width: 92
        height: 28
        font_size: card.small_font_size
        text: card.next_status_label
        // Every card has one: the name says whose ("Start Patch the gateway").
        accessible_label: card.next_status_label + " " + card.title
        onClicked: Work.change_work_status(card.item_id, card.next_status)
    }

    Loader {
        objectName: "block_slot"
        x: card.card_width - 102
        y: 39
        width: 92
        height: 28
        active: card.can_block
        sourceComponent: AppButton {
            objectName: "block_button"
            text: "Block"
        }
        onLoaded: {
            const button = item as AppButton
            button.font_size = Qt.binding(() => card.small_font_size)
            button.accessible_label = Qt.binding(() => "Block " + card.title)
            button.clicked.connect(card.block)
        }
    }

    // The planning line and the scope line below it take the width the
    // buttons leave, so six kinds of scope fit beside "Block" at 1000 px.
    ElidedText {
        objectName: "card_planning_line"
        x: 14
        y: 47
        width: card.card_width - 124
        height: 16
        text: card.priority + " · " + card.due_label + (card.due_at !== "" ? " " + card.due_at : "")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: card.small_font_size
        font.weight: card.due_label === "Overdue" || card.due_label === "Due today" ? 700 : 400
        color: card.due_label === "Overdue" ? card.alert
             : card.due_label === "Due today" || card.due_label === "Due soon" ? card.warning
             : AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        objectName: "card_scope_line"
        x: 14
        y: 62
        width: card.card_width - 124
        height: 16
        text: card.scope
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: card.small_font_size
        color: AppTheme.secondary_text_color
        Loader {
            id: scope_tool_tip
            objectName: "card_scope_tool_tip"
            readonly property string text: card.scope_words
            readonly property var tip: item
            active: scope_hover.hovered
            sourceComponent: PlainToolTip {}
            onLoaded: scope_tool_tip.tip.open()
            Binding {
                target: scope_tool_tip.tip as PlainToolTip
                property: "text"
                value: scope_tool_tip.text
            }
            Binding {
                target: scope_tool_tip.tip as PlainToolTip
                property: "parent"
                value: scope_tool_tip.parent
            }
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: card.scope_words

        HoverHandler {
            id: scope_hover
        }
    }
}
