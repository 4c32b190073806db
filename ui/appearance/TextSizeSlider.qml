import QtQuick
import Norva

// The text size control: a track with three step marks and a thumb on the
// current step. A press or drag picks the step under the pointer; the arrow
// keys, Home and End step it; assistive technology increases, decreases or
// sets it (through the window's own accessible node). Every such input
// reports `step_chosen`, also when the step stays.
Item {
    id: slider

    // The step shown, as the host has it (any integer; shown clamped to 1..3).
    property int step: 2
    signal step_chosen(int value)

    readonly property int shown_step: Math.min(Math.max(step, 1), 3)
    // Never negative: a slider of 44 px or less has no track to move along.
    readonly property real track: Math.max(0, width - 44)
    readonly property bool has_focus: focus_element.activeFocus

    // What assistive technology reads and writes through its value interface.
    // A write is taken as a request and answered through `step_chosen`; the
    // value then follows the step again.
    property var value: shown_step
    readonly property int minimumValue: 1
    readonly property int maximumValue: 3
    readonly property int stepSize: 1
    // The value as the screen shows it beside the slider, read to assistive technology.
    readonly property string value_text: ["Small", "Medium", "Large"][shown_step - 1] + ", "
                                         + shown_step + " of 3"
    property bool syncing_value: false

    height: 76

    // The step for a pointer at x: the nearest mark, a position exactly
    // between two marks taking the higher one.
    function step_at(x) {
        if (!(track > 0) || !isFinite(x))
            return x > 22 ? 3 : 1
        const u = Math.max(0, Math.min((x - 22) / track * 2, 2))
        return Math.floor(u + 0.5) + 1
    }

    // A value set by assistive technology: a finite number (or the text of
    // one) rounded into 1..3; anything else is refused without a report.
    function step_from_value(requested) {
        let number = NaN
        if (typeof requested === "number")
            number = requested
        else {
            const text = String(requested).trim()
            if (/^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$/.test(text))
                number = Number(text)
        }
        if (!isFinite(number))
            return 0
        return Math.floor(Math.min(Math.max(number, 1), 3) + 0.5)
    }

    function choose(value) {
        step_chosen(value)
    }

    onValueChanged: {
        if (syncing_value)
            return
        const requested = value
        syncing_value = true
        value = Qt.binding(() => slider.shown_step)
        syncing_value = false
        if (requested === shown_step)
            return
        const chosen = step_from_value(requested)
        if (chosen > 0)
            choose(chosen)
    }

    Accessible.role: Accessible.Slider
    Accessible.name: "Text size control"
    Accessible.focusable: true

    // Assistive technology's steps and focus, through the window's own node for this slider.
    function increase() {
        choose(Math.min(shown_step + 1, 3))
    }
    function decrease() {
        choose(Math.max(shown_step - 1, 1))
    }
    function take_focus() {
        focus_element.forceActiveFocus()
    }

    Rectangle {
        objectName: "track"
        x: 22
        y: 20
        width: slider.track
        height: 4
        radius: 2
        color: AppTheme.border_color
    }

    Repeater {
        model: ["1", "2", "3"]
        TextSizeOption {
            required property int index
            required property string modelData
            objectName: "step_mark_" + modelData
            option_index: index
            option_label: modelData
            y: 0
        }
        // Each mark sits at its step along the track and shows whether it is the step.
        onItemAdded: (index, item) => {
            const mark = item as TextSizeOption
            mark.current = Qt.binding(() => index + 1 === slider.step)
            mark.x = Qt.binding(() => index * slider.track / 2)
        }
    }

    Rectangle {
        objectName: "thumb"
        x: 10 + slider.track * (slider.shown_step - 1) / 2
        y: 10
        width: 24
        height: 24
        radius: 12
        color: AppTheme.accent_color
        border.width: slider.has_focus ? 3 : 2
        border.color: slider.has_focus ? AppTheme.focus_color : AppTheme.surface
    }

    MouseArea {
        objectName: "pointer_area"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton
        onPressed: mouse => {
            focus_element.forceActiveFocus()
            slider.choose(slider.step_at(mouse.x))
        }
        onPositionChanged: mouse => {
            if (pressed)
                slider.choose(slider.step_at(mouse.x))
        }
    }

    Item {
        id: focus_element
        objectName: "focus_element"
        x: slider.width / 2
        width: 0
        height: slider.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            let next = 0
            if (event.key === Qt.Key_Right || event.key === Qt.Key_Up)
                next = Math.min(slider.shown_step + 1, 3)
            else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down)
                next = Math.max(slider.shown_step - 1, 1)
            else if (event.key === Qt.Key_Home)
                next = 1
            else if (event.key === Qt.Key_End)
                next = 3
            if (next === 0)
                return
            event.accepted = true
            slider.choose(next)
        }
    }
}
