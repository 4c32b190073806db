import QtQuick
import Norva

// The tooltip area of a grid cell whose value does not fit: resting the pointer
// on the cell for 500 ms shows the whole value in a GridCellPopup at the
// pointer. The cell creates it only while its value is elided; destroying the
// host closes its popup.
GridTooltipArea {
    id: host
    objectName: "GridCellPopupHost"

    // The GridCell whose value the popup shows.
    property Item cell: null

    popup_component: Component {
        GridCellPopup {
            cell: host.cell // qmllint disable unqualified
        }
    }
}
