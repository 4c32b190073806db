import QtQuick
import Norva

// The scope of the open work item: a summary beside the save button counting
// every kind in it, the PROJECTS and SERVERS lists side by side, the list of
// services, domains and businesses beside IN SCOPE (every resource the scope
// holds, each with "Remove"), and the RESOURCES strip of the projects below.
// Choosing a row changes only the area's choice lists; the scope is stored
// with the next save.
Item {
    id: scope

    property real a: 0

    readonly property real left_edge: 0.46 * a + 42
    readonly property real field_width: 0.54 * a - 84
    readonly property real list_width: (field_width - 16) / 2
    // Where the parts below the scope start.
    readonly property real end_y: 762

    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
    }

    // The search field of a scope list, on its caption's line; shown once the
    // list holds more rows than it shows at once, or while it holds a text.
    // The area keeps the text (`list_name` names the list to it), so a
    // rebuilt editor shows what its list is filtered by. Like the pages'
    // searches, it says how many rows it leaves once the typing settles.
    component ScopeSearch: WorkTextField {
        id: scope_search
        required property ScopeChoiceList list
        required property string list_name
        height: 22
        visible: list.overflows || value !== ""
        font.pixelSize: AppTheme.base_size - 2
        onEdited: text => Work.search_work_scope(list_name, text)

        SearchMatchesSaid {
            field: scope_search
            matches: scope_search.list.match_count
        }
    }

    // A count is kept whole on its line and its dot stays behind it: the
    // summary wraps only after a dot, never inside "1 business".
    function counted(n, one, many) {
        return (n + " " + (n === 1 ? one : many)).replace(/ /g, "\u00a0")
    }

    ElidedText {
        objectName: "scope_summary"
        x: scope.left_edge + 178
        y: 372
        width: scope.field_width - 178
        wrapMode: Text.WordWrap
        // Two lines fit above the PROJECTS caption; more end in an ellipsis.
        maximumLineCount: 2
        textFormat: Text.PlainText
        text: "Scope:\u00a0" + scope.counted(Work.work_project_count, "project", "projects")
              + "\u00a0· " + scope.counted(Work.work_server_count, "server", "servers")
              + "\u00a0· " + scope.counted(Work.work_service_count, "service", "services")
              + "\u00a0· " + scope.counted(Work.work_domain_count, "domain", "domains")
              + "\u00a0· " + scope.counted(Work.work_business_count, "business", "businesses")
              + "\u00a0· " + scope.counted(Work.work_asset_count, "project asset", "project assets")
        font.pixelSize: AppTheme.base_size - 2
        color: AppTheme.dark ? "#8bdcc7" : "#16715e"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Caption { id: projects_caption; x: scope.left_edge; y: 422; text: "PROJECTS" }
    ScopeSearch {
        objectName: "project_scope_search"
        list_name: "project"
        value: Work.work_project_scope_search
        list: project_list
        readonly property real offset: Math.max(90, projects_caption.implicitWidth + 12)
        x: scope.left_edge + offset
        y: 416
        width: scope.list_width - offset
        placeholderText: "Search projects"
    }
    ScopeChoiceList {
        id: project_list
        filter_text: Work.work_project_scope_search
        objectName: "project_scope_list"
        Accessible.name: "Scope projects"
        x: scope.left_edge
        y: 440
        width: scope.list_width
        height: 112
        spacing: 2
        model: Work.work_project_choices
        onToggled: (id, selected) => Work.toggle_work_project_choice(id, selected)
    }

    Caption { id: servers_caption; x: scope.left_edge + scope.list_width + 12; y: 422; text: "SERVERS" }
    ScopeSearch {
        objectName: "server_scope_search"
        list_name: "server"
        value: Work.work_server_scope_search
        list: server_list
        readonly property real offset: Math.max(90, servers_caption.implicitWidth + 12)
        x: scope.left_edge + scope.list_width + 12 + offset
        y: 416
        width: scope.list_width - offset
        placeholderText: "Search servers"
    }
    ScopeChoiceList {
        id: server_list
        filter_text: Work.work_server_scope_search
        objectName: "server_scope_list"
        Accessible.name: "Scope servers"
        x: scope.left_edge + scope.list_width + 12
        y: 440
        width: scope.list_width
        height: 112
        spacing: 2
        model: Work.work_server_choices
        onToggled: (id, selected) => Work.toggle_work_server_choice(id, selected)
    }

    Caption {
        x: scope.left_edge
        y: 568
        width: scope.list_width
        elide: Text.ElideRight
        text: "SERVICES · DOMAINS · BUSINESSES"
    }
    // Below its caption, which takes the width of the list.
    ScopeSearch {
        objectName: "linked_scope_search"
        list_name: "linked"
        value: Work.work_linked_scope_search
        list: linked_list
        x: scope.left_edge
        y: 586
        width: scope.list_width
        placeholderText: "Search services, domains, businesses"
    }
    ScopeChoiceList {
        id: linked_list
        filter_text: Work.work_linked_scope_search
        objectName: "linked_scope_list"
        Accessible.name: "Scope services, domains and businesses"
        x: scope.left_edge
        y: 612
        width: scope.list_width
        height: 86
        spacing: 2
        model: Work.work_linked_choices
        marks_origin: true
        onToggled: (id, selected, type) => Work.toggle_work_linked_choice(type, id, selected)
    }

    Caption {
        x: scope.left_edge + scope.list_width + 12
        y: 568
        text: "IN SCOPE · " + entries.count
    }
    ListView {
        id: entries
        objectName: "scope_entry_list"
        Accessible.name: "Resources in the scope"
        x: scope.left_edge + scope.list_width + 12
        y: 586
        width: scope.list_width
        height: 112
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: Work.work_scope_entries
        delegate: ScopeEntryRow {
            width: ListView.view ? ListView.view.width : 0
        }
    }

    Caption { id: resources_caption; x: scope.left_edge; y: 708; text: "RESOURCES" }
    ScopeSearch {
        objectName: "resource_scope_search"
        list_name: "asset"
        value: Work.work_asset_scope_search
        list: resource_strip
        // After the caption however large the text is.
        readonly property real offset: Math.max(90, resources_caption.implicitWidth + 12)
        x: scope.left_edge + offset
        y: 702
        width: Math.min(260, scope.field_width - offset)
        placeholderText: "Search resources"
    }
    ScopeChoiceList {
        id: resource_strip
        filter_text: Work.work_asset_scope_search
        objectName: "resource_scope_strip"
        Accessible.name: "Scope resources"
        x: scope.left_edge
        y: 726
        width: scope.field_width
        height: 32
        orientation: ListView.Horizontal
        spacing: 4
        row_width: 250
        row_height: 32
        model: Work.work_asset_choices
        marks_origin: true
        onToggled: (id, selected) => Work.toggle_work_asset_choice(id, selected)
    }
}
