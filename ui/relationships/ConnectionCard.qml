import QtQuick
import Norva

// One resource card of the Connections map: the name over its detail line, at
// the place the shell laid out (x in the map's 1220-unit design width, y in
// pixels). Pointer, Return, Enter, Space and the accessibility press action
// all select it. It is drawn only while it lies within the visible band of
// the map (no margin), so a map of 200 cards draws only those near the view. A
// spare (an item waiting for a card to show) is neither drawn nor heard.
Item {
    id: card

    required property string kind
    required property string title
    required property string subtitle
    required property bool spare
    required property double resource_id
    required property real node_x
    required property real node_y
    // Canvas width ÷ 1220.
    required property real scale_x
    required property string selected_key
    // The map's vertical scroll offset (0 or negative) and visible height.
    required property real scroll_y
    required property real viewport_height

    signal activated()

    readonly property string key: kind + ":" + Math.round(resource_id)
    readonly property bool selected: selected_key !== "" && selected_key === key
    readonly property bool on_screen: node_y + scroll_y + 66 >= 0
                                      && node_y + scroll_y <= viewport_height

    function take_focus() {
        box.forceActiveFocus(Qt.OtherFocusReason)
    }

    x: node_x * scale_x
    y: node_y
    width: 220 * scale_x
    height: 66
    visible: on_screen && !spare

    ConnectionCardBox {
        id: box
        objectName: "card_box"
        anchors.fill: parent
        radius: 5
        color: card.selected ? AppTheme.accent_soft_color : AppTheme.surface_color
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? AppTheme.accent_color : AppTheme.border_color
        activeFocusOnTab: true
        focus: true
        current: card.selected

        Accessible.role: Accessible.Button
        Accessible.ignored: card.spare
        Accessible.name: "Select " + card.kind + ": " + card.title
        // The detail line may be cut at the card's edge: its whole text is read after the name.
        Accessible.description: card.subtitle
        Accessible.focusable: true
        Accessible.onPressAction: card.activated()

        // Qt delivers Return as "\r", so the keys are told apart by their codes.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    || event.key === Qt.Key_Space) {
                card.activated()
                event.accepted = true
            }
        }

        // The texts declare nothing for assistive technology: the card is heard as one button
        // by its name and its detail line as its description, and a text made while a screen
        // reader listens names itself; an attached object of their own would be two more
        // objects made for every card.
        // The two lines share the 46 px below the top padding as a column would, each
        // centred in its half of the room left over. They are placed by hand: a layout is
        // polished again on every frame its texts change in, and a business filter changes
        // every card in sight at once.
        readonly property real room_left: Math.max(0, 46 - title_text.height - 3
                                                      - detail_text.height) / 2
        Text {
            id: title_text
            objectName: "card_title"
            x: 10
            y: 10 + box.room_left / 2
            width: parent.width - 20
            text: card.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.weight: 700
            font.pixelSize: AppTheme.base_size
            color: AppTheme.text_color
        }
        Text {
            id: detail_text
            objectName: "card_detail"
            x: 10
            y: 10 + title_text.height + box.room_left + 3 + box.room_left / 2
            width: parent.width - 20
            text: card.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.base_size - 1
            color: AppTheme.secondary_text_color
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                box.forceActiveFocus()
                card.activated()
            }
        }

        Rectangle {
            objectName: "focus_ring"
            anchors.fill: parent
            visible: box.activeFocus
            color: "transparent"
            border.width: 2
            border.color: AppTheme.focus_color
        }
    }
}
