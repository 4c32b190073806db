import QtQuick
import QtQuick.Controls
import Norva

// The impact review of the open work item: the readiness line with its
// next-step button, the impact summary with "Reset ignored", the section
// label with the kind filter, the depth toggle and "Add all" / "Add shown",
// and the list of suggestions, each with "Ignore" and "Add". It stands from
// `start_y` down; the summary wraps and the list shows every suggestion, one
// under the other, so nothing is cut or needs scrolling sideways. `end_y` is
// where it ends.
Item {
    id: review

    property real a: 0
    property real start_y: 604
    readonly property real end_y: strip.y + strip.height

    // The next-step button asks the form for one of its fields.
    signal focus_owner()
    signal focus_due()

    readonly property real left_edge: 0.46 * a + 42
    readonly property real field_width: 0.54 * a - 84
    readonly property color red: AppTheme.dark ? "#ffb4ac" : "#a33a32"
    readonly property color green: AppTheme.dark ? "#8bdcc7" : "#16715e"
    readonly property color amber: AppTheme.dark ? "#f4cf8e" : "#76501d"
    readonly property var filter_labels: ["All types", "Domains", "Certificates", "Websites",
                                          "Services", "Servers", "Businesses"]
    readonly property string kind_part: Work.impact_domain_count + " domains · "
                                        + Work.impact_certificate_count + " certificates · "
                                        + Work.impact_website_count + " websites · "
                                        + Work.impact_service_count + " services · "
                                        + Work.impact_server_count + " servers"
                                        + (Work.impact_business_count > 0
                                           ? " · " + Work.impact_business_count + " businesses" : "")
    readonly property string summary_text: {
        if (Work.impact_total_count === 0)
            return "No inferred neighbors"
        if (Work.impact_list_truncated)
            return "Showing " + Work.impact_shown_count + " of " + Work.impact_total_count
                   + " potential impacts · " + kind_part
        return "Potential impact: " + Work.impact_total_count + " · " + kind_part
    }
    readonly property bool has_suggestions: Work.impact_suggestions.count > 0
    // The row of the section label, the kind filter, the depth and "Add all".
    readonly property real tools_y: Math.max(review.start_y + 56, summary.y + summary.height + 6)
    // A narrow editor (a window of 1000 px) leaves the label no room beside the three buttons
    // (a 1240 px window still leaves it 97 px): the label then takes its own line and the
    // buttons the next one, narrowed to the column.
    readonly property bool tools_wrap: a - 418 - left_edge < 48
    readonly property real tool_width: tools_wrap ? Math.min(112, (field_width - 16) / 3) : 112
    readonly property real buttons_y: tools_wrap ? tools_y + 28 : tools_y
    // The x of the button `place` (0 to 2), the last ending at the column's right edge.
    function tool_x(place: int, wide_x: real): real {
        return tools_wrap ? a - 42 - (3 - place) * tool_width - (2 - place) * 8 : wide_x
    }

    function next_step() {
        const step = Work.work_next_step
        if (step === 3)
            review.focus_owner()
        else if (step === 4)
            review.focus_due()
        else
            Work.show_impact_suggestions(step)
    }

    Text {
        objectName: "readiness_line"
        x: review.left_edge
        y: review.start_y + 8
        // Up to the next step's button, whose label is whole at every text size.
        width: next_step_slot.x - review.left_edge - 8
        text: Work.work_readiness_text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: AppTheme.base_size - 1
        font.weight: 700
        color: Work.work_readiness_has_issues ? review.red : review.green
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: next_step_slot
        objectName: "next_step_slot"
        x: review.a - 42 - width
        y: review.start_y
        width: item ? Math.max(126, (item as AppButton).implicitWidth) : 126
        height: 26
        active: Work.work_next_step > 0
        sourceComponent: AppButton {
            objectName: "next_step_button"
            text: Work.work_next_step_label
        }
        onLoaded: (item as AppButton).clicked.connect(review.next_step)
    }

    Text {
        id: summary
        objectName: "impact_summary"
        x: review.left_edge
        y: review.start_y + 32
        width: review.field_width - 122
        text: review.summary_text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: AppTheme.base_size - 1
        font.weight: 700
        color: Work.impact_total_count !== 0 ? review.amber : AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        objectName: "reset_ignored_slot"
        x: review.a - 154
        y: review.start_y + 28
        width: 112
        height: 24
        active: Work.ignored_impact_count > 0
        sourceComponent: AppButton {
            objectName: "reset_ignored_button"
            text: "Reset ignored " + Work.ignored_impact_count
            onClicked: Work.restore_ignored_impacts()
        }
    }

    // Its text stops short of the kind filter button and ends with an ellipsis
    // there; a screen reader still reads all of it.
    SectionLabel {
        objectName: "impact_section_label"
        x: review.left_edge
        y: review.tools_y + 6
        width: Math.min(implicitWidth,
                        review.tools_wrap ? review.field_width : review.a - 418 - review.left_edge)
        elide: Text.ElideRight
        text: !review.has_suggestions ? "No inferred neighbors"
              : Work.impact_list_truncated ? "POTENTIAL IMPACT · SHOWING UP TO 50 · REVIEW BEFORE READY"
              : "POTENTIAL IMPACT · REVIEW BEFORE READY"
        font.pixelSize: AppTheme.base_size - 1
        color: review.has_suggestions ? review.amber : AppTheme.secondary_text_color
    }

    AppButton {
        objectName: "impact_filter_button"
        x: review.tool_x(0, review.a - 410)
        y: review.buttons_y
        width: review.tool_width
        height: 26
        // A value outside the choices reads as the nearest one, and the next press steps on
        // from the choice shown.
        readonly property int shown_filter: Math.max(0, Math.min(Work.impact_filter,
                                                                 review.filter_labels.length - 1))
        text: review.filter_labels[shown_filter]
        onClicked: Work.choose_impact_filter((shown_filter + 1) % review.filter_labels.length)
    }

    AppButton {
        objectName: "impact_depth_button"
        x: review.tool_x(1, review.a - 290)
        y: review.buttons_y
        width: review.tool_width
        height: 26
        text: Work.impact_depth === 1 ? "Depth 1" : "Depth 2"
        onClicked: Work.choose_impact_depth(Work.impact_depth === 1 ? 2 : 1)
    }

    Loader {
        objectName: "add_shown_slot"
        x: review.tool_x(2, review.a - 154)
        y: review.buttons_y
        width: review.tool_width
        height: 26
        active: review.has_suggestions
        sourceComponent: AppButton {
            objectName: "add_shown_button"
            text: Work.impact_list_truncated ? "Add shown" : "Add all"
            onClicked: Work.add_scope_items()
        }
    }

    // Every suggestion, one under the other, as tall as they need: the editor's
    // panel grows with them and scrolls.
    ListView {
        id: strip
        objectName: "impact_suggestion_strip"
        x: review.left_edge
        y: review.buttons_y + 32
        width: review.field_width
        height: Math.max(48, contentHeight)
        interactive: false
        spacing: 2
        model: Work.impact_suggestions
        delegate: ImpactSuggestionRow {
            width: ListView.view ? ListView.view.width : 390
        }
    }
}
