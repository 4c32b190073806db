import QtQuick
import QtQuick.Layouts
import Norva

// The links bar (shown by "Graph tools"): "All links" draws every route, the
// three scroll buttons move the map, "Add link" opens the editor on a new link.
RowLayout {
    id: bar

    required property bool show_all_links
    required property real content_width
    signal all_links_toggled(bool on)
    signal scroll_top()
    signal scroll_page(int direction)

    spacing: 8
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36

    AppCheckBox {
        objectName: "all_links"
        text: "All links"
        checked: bar.show_all_links
        Layout.fillWidth: true
        onToggled: bar.all_links_toggled(checked)
    }
    AppButton {
        objectName: "scroll_top"
        text: "Top"
        Layout.preferredWidth: 56
        Layout.minimumWidth: 56
        Layout.maximumWidth: 56
        Layout.preferredHeight: 36
        onClicked: bar.scroll_top()
    }
    // Hidden in narrow windows, but still holding their place in the row.
    Item {
        Layout.preferredWidth: page_up.label_width + 24
        Layout.preferredHeight: 36
        AppButton {
            id: page_up
            objectName: "page_up"
            anchors.fill: parent
            text: "Page up"
            visible: bar.content_width > 1040
            onClicked: bar.scroll_page(1)
        }
    }
    Item {
        Layout.preferredWidth: page_down.label_width + 24
        Layout.preferredHeight: 36
        AppButton {
            id: page_down
            objectName: "page_down"
            anchors.fill: parent
            text: "Page down"
            visible: bar.content_width > 1040
            onClicked: bar.scroll_page(-1)
        }
    }
    AppButton {
        objectName: "add_link"
        text: "Add link"
        Layout.preferredWidth: 96
        Layout.minimumWidth: 96
        Layout.maximumWidth: 96
        Layout.preferredHeight: 36
        onClicked: {
            Relationships.add_link()
            // The editor's first choice takes the keyboard: the next step is there.
            FormFocusRequests.request_first_field()
        }
    }
}
