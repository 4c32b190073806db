import QtQuick
import QtQuick.Layouts
import Norva

// The program's push button. Pointer, Space/Return and the accessibility press
// action all run activate(), so every route toggles and reports the same way.
//
// A checkable button flips `checked` itself before `clicked` runs. Like any QML
// assignment this replaces a binding on `checked`; an embedder that drives it
// from a window property writes the new value back in onClicked (or uses a
// Binding element), so the property stays the source of truth.
Rectangle {
    id: button

    property string text: ""
    property bool primary: false
    property bool flat: false
    property bool checkable: false
    property bool checked: false
    property bool fit_to_label: false
    property string accessible_label: text
    // What assistive technology hears as "checkable"; choice buttons that are
    // driven by their value report true without toggling themselves.
    property bool accessible_checkable: checkable
    // The checked state assistive technology hears; a button that shows its
    // state in its label (a step's "✓") reports it here without filling.
    property bool accessible_checked: checked
    property real font_size: AppTheme.base_size
    // A list of choices made of buttons reads down its left edge.
    property int text_alignment: Text.AlignHCenter
    // A colour bar near the top edge (the theme choices); transparent = none.
    property color swatch_color: "transparent"
    readonly property bool has_swatch: swatch_color.a > 0

    signal clicked()

    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: enabled && touch.pressed
    readonly property bool has_focus: focus_element.activeFocus
    readonly property real label_width: metrics.advanceWidth

    // Gives the keyboard focus to the button (dialogs call it when they open).
    function take_focus() {
        focus_element.forceActiveFocus()
    }

    function activate() {
        if (!enabled)
            return
        if (checkable)
            checked = !checked
        clicked()
    }

    readonly property bool filled: primary || checked

    radius: 5
    color: {
        if (!enabled)
            return AppTheme.dark ? "#2b3541" : "#e4e8e3"
        if (filled && pressed)
            return AppTheme.dark ? "#88c6b4" : "#123829"
        if (filled && hovered)
            return AppTheme.pick("#1b4838", "#1e467a", "#573b1b", "#1b4838", "#c1ecdf")
        if (filled)
            return AppTheme.accent_color
        if (pressed)
            return AppTheme.dark ? "#4b6885" : "#bdd0c2"
        if (hovered)
            return AppTheme.pick("#ccdcd0", "#bfd5f5", "#ddc69e", "#ccdcd0", "#425c76")
        if (flat)
            return "transparent"
        return AppTheme.pick("#dce8df", "#d5e4fa", "#e9d8ba", "#dce8df", "#34485c")
    }
    border.width: has_focus ? 2 : 1
    border.color: {
        if (has_focus)
            return AppTheme.focus_color
        if (flat && !hovered)
            return "transparent"
        if (!enabled)
            return "#bdc8be"
        return AppTheme.dark ? "#8aa2b8" : "#718579"
    }

    implicitWidth: label_width + 24
    Layout.minimumWidth: 28
    Layout.preferredWidth: label_width + 24
    Layout.maximumWidth: fit_to_label ? label_width + 28 : 100000
    Layout.fillWidth: false

    Accessible.role: Accessible.Button
    Accessible.name: accessible_label
    Accessible.checkable: accessible_checkable
    Accessible.checked: accessible_checked
    Accessible.onPressAction: activate()

    TextMetrics {
        id: metrics
        font: label.font
        text: button.text
    }

    Loader {
        objectName: "focus_ring"
        active: button.has_focus
        x: -3
        y: -3
        width: button.width + 6
        height: button.height + 6
        sourceComponent: Rectangle {
            color: "transparent"
            radius: 7
            border.width: 2
            border.color: AppTheme.focus_color
        }
    }

    Rectangle {
        objectName: "swatch"
        visible: button.has_swatch
        x: 10
        y: 7
        width: Math.max(0, button.width - 20)
        height: 7
        radius: 2
        color: button.swatch_color
        border.width: 1
        border.color: button.checked ? "#dce8df" : AppTheme.dark ? "#8aa2b8" : "#718579"
    }

    Text {
        id: label
        objectName: "label"
        x: 5
        y: (button.has_swatch ? 17 : 0) + (button.pressed ? 1 : 0)
        width: button.width - 10
        height: button.has_swatch ? button.height - 20 : button.height - (button.pressed ? 1 : 0)
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: button.font_size
        font.weight: 600
        color: {
            if (!button.enabled)
                return AppTheme.dark ? "#9caebf" : "#68756b"
            if (button.filled)
                return AppTheme.dark ? "#132c26" : "#ffffff"
            return AppTheme.text_color
        }
        leftPadding: button.text_alignment === Text.AlignLeft ? 7 : 0
        horizontalAlignment: button.text_alignment
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            focus_element.forceActiveFocus()
            button.activate()
        }
    }

    // The keyboard focus target: a zero-width strip in the middle, so focus
    // handling never competes with the touch area for geometry.
    Item {
        id: focus_element
        x: button.width / 2
        width: 0
        height: button.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                button.activate()
            }
        }
    }
}
