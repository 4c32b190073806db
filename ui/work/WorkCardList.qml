import QtQuick
import QtQuick.Controls
import Norva

// The left column of the work editor: a framed list of work cards, one per
// row of the area's cards in the inbox's order, or the empty-state text while
// there is none. Only the cards in sight (and a small margin) are built; the
// list scrolls through all of them.
Rectangle {
    id: column

    property real window_width: 0

    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.border_color

    ListView {
        id: cards
        objectName: "work_card_list"
        // Inside the frame, from its top: the first card sits under the frame's edge.
        x: 1
        y: 1
        width: column.width - 2
        height: column.height - 2
        clip: true
        model: Work.work_cards
        cacheBuffer: 164
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: "Work items"

        // Cards made after the first ones (a search cleared, the list scrolled up) stand
        // among the others in their order, as a screen reader walks the list.
        delegate: WorkCard {
            id: card
            required property int index
            card_width: ListView.view.width
            Component.onCompleted: DelegateOrder.keep_in_index_order(card)
        }

        // A status change or a block moves a card in the list: the focus goes with
        // its card (or, when the card leaves the list, to its neighbour).
        RecordFocus {
            view: cards
        }
    }

    WorkEmptyState {
        objectName: "work_empty_state"
        x: 28
        y: 34
        width: 0.38 * (column.window_width - 208)
        visible: Work.work_cards.count === 0
    }
}
