import QtQuick
import Norva

// What the card list says while it has no card: whether the search and the
// choices leave nothing out of some work, or there is no work at all.
Text {
    readonly property bool filtered: Work.work_search_text !== "" || Work.work_kind_filter !== 0
                                     || Work.work_status_filter !== 0

    text: filtered ? "No work matches the current filters."
                   : "No work yet. Create a change, task, or renewal to keep the next action visible."
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font.pixelSize: AppTheme.base_size
    color: AppTheme.secondary_text_color
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
