import QtQuick
import Norva

// Why the servers table is empty, centred and wrapped over the rows area. The
// page shows it while the list has no row; the header above stays.
Text {
    id: empty_state

    // The page's width; the text keeps 40 px from either side of the frame.
    property real page_width: 0

    x: 40
    y: 130
    width: page_width - 80
    text: {
        if (Servers.show_hidden_servers)
            return "No hidden servers."
        if (Servers.has_servers)
            return "No servers match the current filters."
        return "No servers yet. Choose New server or import an Excel/CSV table."
    }
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.secondary_text_color
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
