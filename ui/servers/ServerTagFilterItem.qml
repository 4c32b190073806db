import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// One tag of the tag filter popup: a full-width button labelled with the tag.
// Choosing it makes the tag the Servers page's filter, exactly as shown (no
// trimming, no case change). The active tag reports itself checked.
AppButton {
    id: item

    property string tag: ""
    required property int index
    // The list that holds it runs the choice, because the refresh it starts may
    // rebuild this entry.
    signal chosen(string tag)

    text: tag
    accessible_checkable: true
    accessible_checked: Servers.server_tag_filter === tag
    Layout.fillWidth: true
    // Entries give up height down to 28 px when the list must fit 360 px.
    Layout.fillHeight: true
    Layout.minimumHeight: 28
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36
    onClicked: item.chosen(item.tag)
}
