import QtQuick
import Norva

// The frame of a Settings section: the panel fill, a 1 px border and rounded
// corners, with the section's heading at (20, 16).
Rectangle {
    id: section

    property alias title: heading.text

    color: AppTheme.surface
    radius: 6
    border.width: 1
    border.color: AppTheme.border_color

    PanelTitle {
        id: heading
        objectName: "heading"
        x: 20
        y: 16
        font.pixelSize: AppTheme.base_size + 5
    }
}
