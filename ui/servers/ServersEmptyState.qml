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
    // "Match the filters" only while a search or a tag narrows the list: with
    // every server hidden the active list is empty for another reason.
    readonly property bool narrowed: Servers.server_search_text.trim() !== "" || Servers.server_tag_filter !== ""
    text: {
        if (Servers.show_hidden_servers)
            return narrowed ? "No hidden server matches the search." : "No hidden servers."
        if (narrowed)
            return "No servers match the current filters."
        if (Servers.has_servers)
            return "Every server is hidden. Restore one from Hidden servers, or choose New server."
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
