import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The list under the Servers page's tag filter button: "All servers", then
// one entry per tag of the servers of the current list, whatever the search
// and the filter hide. A choice sets the filter through the window and closes
// the popup; so does a press outside it (the page's id is then left stale,
// which the next opening closes harmlessly).
//
// Every opening builds a fresh instance, so the list starts at the top.
Popup {
    id: tag_popup

    // After a choice has set the filter: the page closes the popup.
    signal chosen()

    readonly property int tag_count: Servers.server_tag_options ? Servers.server_tag_options.length : 0
    // One preferred 36 px cell per entry with 4 px between them and 8 px above
    // and below, up to 360 px; past that the list scrolls.
    readonly property real popup_height: Math.min(52 + 40 * tag_count, 360)
    // Cells never go below 28 px: the content's least height.
    readonly property real minimum_content_height: 28 * (tag_count + 1) + 4 * tag_count + 16

    // A choice: first the filter (the refresh may rebuild the entries while
    // the popup is still open), then the popup goes.
    // The choice is heard as the page's heading then reads it.
    function choose(tag) {
        Servers.choose_server_tag_filter(tag)
        Announcer.say(tag === "" ? "All servers" : "Servers tagged " + tag)
        chosen()
    }

    x: 134
    y: 76
    width: 240
    height: popup_height
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: null
    // The popup takes the keyboard while open, so Escape, Return and the arrows
    // act in it, not on the page behind.
    focus: true
    onOpened: (contentItem as ServerTagFilterList).focus_current()

    contentItem: ServerTagFilterList {
        list_height: tag_popup.popup_height
        minimum_content_height: tag_popup.minimum_content_height
        onChosen: tag => tag_popup.choose(tag)
    }
}
