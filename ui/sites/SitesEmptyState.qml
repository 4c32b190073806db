import QtQuick
import Norva

// Why the sites table is empty, centred and wrapped over the table panel. The
// page shows it while no row is listed, a search that matches nothing
// included; the header above stays.
Text {
    // The page's width; the text keeps 40 px from either side of the panel.
    property real page_width: 0

    x: 40
    y: 94
    width: page_width - 80
    text: Sites.show_hidden_sites ? "No hidden sites."
        : "No sites yet. Add one in the panel on the right, or import an Excel/CSV table."
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.secondary_text_color
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
