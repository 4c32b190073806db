import QtQuick
import QtQuick.Layouts
import Norva

// Keeps a form's optional "Responsibility & references" block out of the way:
// a flat, checkable button, and below it, only while the button is checked,
// the section it opens. Every form creates its toggle closed. The open state
// is the button's own `checked`; nothing else changes it.
//
// The section is `section`, the ResponsibilitySection unless a form (or a test)
// gives another component; it is created when the toggle opens and destroyed
// when it closes, at the toggle's full width 8 px below the button. The record
// it edits, the environment switch and the section's two requests pass through
// the toggle unchanged, so the form links them here only:
//   - `responsibility` and `show_environment` are bound into the section when
//     it declares them;
//   - the section's `responsibility_edited(record)` comes out here, and the form
//     writes the record to its window property, which flows back through its
//     binding on `responsibility` (assigning the bound property would cut that
//     link);
//   - the section's `open_documentation(url)` comes out here as well.
ColumnLayout {
    id: toggle

    // The record the section edits; each form links it two-way to its window property.
    property responsibilityRecord responsibility
    // Passed to the section: whether it offers its own Environment field.
    property bool show_environment: true
    // What the toggle opens.
    property Component section: responsibility_section

    // The section asks to open its documentation link (the link as typed).
    signal open_documentation(string url)
    // The user changed the record in the section.
    signal responsibility_edited(var record)

    readonly property bool open: button.checked
    readonly property Item section_item: section_loader.item as Item

    spacing: 8

    Component {
        id: responsibility_section
        ResponsibilitySection {}
    }

    AppButton {
        id: button
        objectName: "toggle_button"
        flat: true
        checkable: true
        checked: false
        fit_to_label: true
        text: checked ? "Hide responsibility & references" : "Responsibility & references (optional)"
        // As wide as the label + 28, within the toggle's width, at least 28.
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
        Layout.minimumHeight: 28
        Layout.preferredHeight: 36
        Layout.fillHeight: false
    }

    // Inactive while closed and then left out of the layout, so the toggle is
    // only the button, with no gap below it.
    Loader {
        id: section_loader
        objectName: "section"
        active: button.checked && toggle.section !== null
        visible: active
        sourceComponent: toggle.section
        onLoaded: {
            if ("responsibility" in item)
                item.responsibility = Qt.binding(() => toggle.responsibility)
            if ("show_environment" in item)
                item.show_environment = Qt.binding(() => toggle.show_environment)
            if (typeof item.responsibility_edited === "function")
                item.responsibility_edited.connect(toggle.responsibility_edited)
            if (typeof item.open_documentation === "function")
                item.open_documentation.connect(toggle.open_documentation)
        }
        Layout.fillWidth: true
        Layout.minimumHeight: item ? item.Layout.minimumHeight : 0
        Layout.preferredHeight: item ? (item.Layout.preferredHeight >= 0 ? item.Layout.preferredHeight
                                                                         : (item as Item).implicitHeight) : 0
        Layout.maximumHeight: item ? item.Layout.maximumHeight : 0
        Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
        Layout.preferredWidth: item ? (item.Layout.preferredWidth >= 0 ? item.Layout.preferredWidth
                                                                       : (item as Item).implicitWidth) : 0
    }
}
