import QtQuick
import QtQuick.Controls
import Norva

// A fixed list of choices of the Work area; its index shows an area property
// and each pick is reported through `chosen` (the property stays the source).
ComboBox {
    id: box

    property int chosen_index: 0
    property string accessible_label: ""

    signal chosen(int index)

    // The entry under the pointer stays readable (see ui/controls/ChoiceList.qml).
    palette.highlightedText: AppTheme.text_color
    font.pixelSize: AppTheme.base_size
    currentIndex: chosen_index
    Accessible.name: accessible_label
    onActivated: index => box.chosen(index)
}
