import QtQuick
import Norva

// The tooltip area of a grid cell whose value does not fit: resting the pointer
// on the cell for 500 ms shows the whole value in a GridCellPopup at the
// pointer. The cell creates it only while its value is elided; destroying the
// host closes its popup.
GridTooltipArea {
    id: host
    objectName: "GridCellPopupHost"

    // The cell's value, its text size and the width the whole value needs.
    property string text: ""
    property real font_size: AppTheme.base_size - 2
    property real natural_width: 0

    popup_component: Component {
        GridCellPopup {}
    }

    Binding {
        target: host.popup_handle as GridCellPopup
        property: "text"
        value: host.text
    }
    Binding {
        target: host.popup_handle as GridCellPopup
        property: "font_size"
        value: host.font_size
    }
    Binding {
        target: host.popup_handle as GridCellPopup
        property: "natural_width"
        value: host.natural_width
    }
}
