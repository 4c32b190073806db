import QtQuick
import Norva

// Why the sites table is empty, centred and wrapped over the table panel. The
// page shows it while no row is listed, a search that matches nothing
// included; the header above stays. A search that finds nothing says so
// rather than suggest the list has no sites at all.
Text {
    // The page's width; the text keeps 40 px from either side of the panel.
    property real page_width: 0

    x: 40
    y: 94
    width: page_width - 80
    readonly property bool searched: Sites.site_search_text.trim() !== ""
    text: searched ? (Sites.show_hidden_sites ? "No hidden site matches the search."
                                              : "No site matches the search.")
        : Sites.show_hidden_sites ? "No hidden sites."
        : "No sites yet. Add one with \u201cNew site\u201d, or import an Excel/CSV table."
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.secondary_text_color
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
