import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The Businesses page (6) and the Connections page (7): one header row over a
// column that stacks the parts of the page shown. The data, the inputs and the
// link editor are the Relationships area's; what is selected on the map, the
// open tool rows and the map's scroll position live here, for as long as the
// page does. Every rebuild of the map clears the selection and scrolls it to
// the top.
//
// Its parent is the window's page host, which covers the whole window; the
// page places itself at (184, 80), 24 px from the window's right and bottom.
Item {
    id: page
    objectName: "relationships_page_root"

    readonly property bool businesses_view: Math.abs(App.current_page - Page.Businesses) < 1e-6
    readonly property real content_width: (parent ? parent.width : 0) - 208

    property string selected_key: ""
    property string selected_kind: ""
    property double selected_id: 0
    property string selected_name: ""
    property string selected_detail: ""
    property bool graph_tools_open: false
    property bool show_all_links: false
    property bool show_relationship_list: false
    property string locate_key: ""

    // A card pressed or located: the card says it is selected, and the choice is
    // heard as the line under the map shows it, again for each press.
    function select_resource(kind, id, name, detail) {
        selected_key = kind + ":" + Math.round(id)
        selected_name = name
        selected_detail = detail
        selected_kind = kind
        selected_id = id
        Announcer.say("Selected " + kind + ": " + name)
    }

    x: 184
    y: 80
    width: content_width
    height: (parent ? parent.height : 0) - 104

    Connections {
        target: Relationships
        function onConnections_revision_changed() {
            page.selected_key = ""
            page.locate_key = ""
            if (map_loader.item)
                (map_loader.item as ConnectionsMap).scroll_to(0)
        }
    }

    // The rows scroll when the open ones need more than the page's height (a small
    // window, large text): the map keeps a height it can be used at, and the message
    // line below stays in sight whatever is open.
    Flickable {
        id: page_scroll
        objectName: "page_scroll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: message_line.text === "" ? 0 : message_line.implicitHeight + 10
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, rows.implicitHeight)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: page_scroll.contentHeight > page_scroll.height ? ScrollBar.AlwaysOn
                                                                   : ScrollBar.AlwaysOff
            Accessible.name: (page.businesses_view ? "Businesses" : "Connections")
                             + ", vertical scroll"
        }

        ColumnLayout {
            id: rows
            // Clear of the scroll bar while it shows.
            width: page_scroll.width - (page_scroll.interactive ? 14 : 0)
            height: page_scroll.contentHeight
            spacing: 10

            RowLayout {
                objectName: "header_row"
                spacing: 8
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                Layout.maximumHeight: 40
                PageTitle {
                    objectName: "page_title"
                    text: page.businesses_view ? "Businesses" : "Connections"
                    Layout.fillHeight: true
                }
                AppButton {
                    objectName: "new_business"
                    visible: page.businesses_view
                    text: "New business"
                    primary: true
                    fit_to_label: true
                    Layout.preferredHeight: 40
                    onClicked: {
                        Relationships.new_business()
                        FormFocusRequests.request_first_field()
                    }
                }
                IdChoiceBox {
                    objectName: "business_filter"
                    visible: !page.businesses_view
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    Layout.preferredHeight: Math.max(40, implicitHeight)
                    model: Relationships.business_filter_choices
                    valueRole: "id"
                    chosen_value: Relationships.business_filter_id
                    fallback_text: "All businesses"
                    onChosen: value => Relationships.choose_business_filter(value)
                    accessible_label: "Business filter"
                }
                Item {
                    visible: page.businesses_view
                    Layout.fillWidth: true
                }
                AppButton {
                    objectName: "refresh"
                    text: "Refresh"
                    flat: true
                    fit_to_label: true
                    Layout.preferredHeight: 40
                    onClicked: Relationships.connections_refresh()
                }
            }

            // The Businesses page.
            TextField {
                id: business_search
                objectName: "business_search"
                visible: page.businesses_view
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                placeholderText: "Search businesses, contacts and references"
                font.pixelSize: AppTheme.base_size
                color: AppTheme.text_color
                placeholderTextColor: AppTheme.secondary_text_color
                selectByMouse: true
                text: Relationships.business_search
                onTextEdited: Relationships.search_businesses(text)
                Accessible.name: "Search businesses"

                SearchMatchesSaid {
                    field: business_search
                    matches: Relationships.business_rows.count
                }
            }
            AppCheckBox {
                id: hidden_businesses_toggle
                objectName: "show_hidden_businesses"
                visible: page.businesses_view
                text: "Show hidden businesses"
                checked: Relationships.show_hidden_businesses
                onToggled: Relationships.choose_hidden_businesses(checked)
            }
            RowLayout {
                objectName: "businesses_table"
                visible: page.businesses_view
                spacing: 16
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The table scrolls its own rows: the page scrolls only below this.
                Layout.preferredHeight: 240
                Layout.minimumHeight: 240
                DataTable {
                    id: business_table
                    objectName: "business_data_table"
                    table_name: "Businesses"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    columns: ["Business", "Tags", "Notes / responsibility"]
                    empty_text: Relationships.business_search.trim() !== "" ? "No matching records."
                        : Relationships.show_hidden_businesses ? "No hidden businesses."
                        : "No businesses yet. Choose New business to add one."
                    rows: Relationships.business_rows
                    selected_id: Relationships.business_edit_id
                    sort_key: Relationships.business_sort
                    onSort_requested: key => Relationships.sort_businesses(key)
                    onOpen_row: id => Relationships.open_business_details(id)
                    // The hidden list emptied while it stays shown (its rebuild failed): the
                    // way back to the active list.
                    focus_when_empty: Relationships.show_hidden_businesses ? hidden_businesses_toggle : null

                    // The last hidden business restored, the table is back on the active
                    // ones: the keyboard goes to the restored business's row.
                    Connections {
                        target: Relationships
                        function onRestored_business_listed(id) {
                            business_table.focus_record(id)
                        }
                    }
                }
                Loader {
                    objectName: "details_panel"
                    active: page.businesses_view && Relationships.business_details_open
                    visible: active
                    Layout.preferredWidth: 340
                    Layout.fillHeight: true
                    sourceComponent: BusinessDetailsPanel {}
                }
            }

            // The Connections page.
            GraphToolsBar {
                objectName: "graph_tools_bar"
                visible: !page.businesses_view
                Layout.fillWidth: true
                locate_key: page.locate_key
                tools_open: page.graph_tools_open
                onTools_toggled: open => page.graph_tools_open = open
                onLocated: key => {
                    // The card is found by its key, never by its place in the list.
                    const nodes = Relationships.connections_nodes
                    for (let i = 0; i < nodes.count; ++i) {
                        const node = nodes.get(i)
                        if (node.kind + ":" + Math.round(node.id) !== key)
                            continue
                        page.locate_key = key
                        page.select_resource(node.kind, node.id, node.title, node.subtitle)
                        if (map_loader.item)
                            (map_loader.item as ConnectionsMap).scroll_to(28 - node.y)
                        return
                    }
                }
            }
            LinksBar {
                objectName: "links_bar"
                visible: !page.businesses_view && page.graph_tools_open
                Layout.fillWidth: true
                show_all_links: page.show_all_links
                content_width: page.content_width
                onAll_links_toggled: on => page.show_all_links = on
                onScroll_top: {
                    if (map_loader.item)
                        (map_loader.item as ConnectionsMap).scroll_to(0)
                }
                onScroll_page: direction => {
                    const map = map_loader.item as ConnectionsMap
                    if (map)
                        map.scroll_to(map.scroll_y + direction * 0.8 * map.viewport_height)
                }
            }
            DiagramSelectionActions {
                objectName: "selection_actions"
                visible: !page.businesses_view
                         && (page.selected_key !== "" || Relationships.connections_hidden_count > 0
                             || Relationships.connections_focus_key !== ""
                             || Relationships.connections_restore_choices.count > 0)
                Layout.fillWidth: true
                selected_key: page.selected_key
                // The row goes once nothing is left to bring back or undo: the keyboard on it
                // goes to the card just brought back (or the highest card in sight), not to
                // nothing.
                onVisibleChanged: {
                    const map = map_loader.item as ConnectionsMap
                    if (!visible && had_focus && map) {
                        had_focus = false
                        map.focus_card(restored_key)
                    }
                }
            }
            Loader {
                id: map_loader
                objectName: "map"
                active: !page.businesses_view
                visible: active
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Room for a row of cards and the column headings: less is a slit.
                Layout.preferredHeight: 200
                Layout.minimumHeight: 200
                sourceComponent: ConnectionsMap {}
                onLoaded: (item as ConnectionsMap).card_activated.connect(page.select_resource)
                Binding {
                    target: map_loader.item
                    property: "selected_key"
                    value: page.selected_key
                }
                Binding {
                    target: map_loader.item
                    property: "show_all_links"
                    value: page.show_all_links
                }
            }
            DiagramSelectionStrip {
                objectName: "selection_strip"
                visible: !page.businesses_view
                Layout.fillWidth: true
                selected_key: page.selected_key
                selected_kind: page.selected_kind
                selected_id: page.selected_id
                selected_name: page.selected_name
                selected_detail: page.selected_detail
                list_open: page.show_relationship_list
                onClear_selection: page.selected_key = ""
                onList_toggled: open => page.show_relationship_list = open
            }
            Loader {
                objectName: "link_editor"
                active: !page.businesses_view && Relationships.link_editor_open
                visible: active
                Layout.fillWidth: true
                sourceComponent: LinkEditor {}
            }
            Loader {
                id: link_list_loader
                objectName: "link_list"
                active: !page.businesses_view && page.show_relationship_list
                visible: active
                Layout.fillWidth: true
                Layout.preferredHeight: 94
                sourceComponent: RelationshipLinkList {}
                Binding {
                    target: link_list_loader.item
                    property: "selected_key"
                    value: page.selected_key
                }
            }
        }
    }

    FocusInSight {
        flickable: page_scroll
    }

    // Always there for assistive technology, as a status bar read when asked;
    // each outcome is heard when it comes from the window's alert
    // (AnnouncementRegion). With nothing to say the rows take its room. It
    // stands below the scrolling rows, so no open row pushes it out of the window.
    Text {
        id: message_line
        objectName: "message_line"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The map's summary counts the map's resources: the Businesses page shares the
        // line for its own outcomes only.
        text: page.businesses_view
              && Relationships.connections_message === Relationships.connections_map_summary
              ? "" : Relationships.connections_message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        Accessible.role: Accessible.StatusBar
        Accessible.name: text
    }
}
