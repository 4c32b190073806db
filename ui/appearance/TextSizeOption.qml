import QtQuick
import Norva

// One step mark of the text size slider: a dot on the track and the step's
// number, in bold while it is the current step. Takes no input.
Item {
    property int option_index: 0
    property string option_label: ""
    property bool current: false

    width: 44
    height: 76

    Rectangle {
        objectName: "dot"
        x: 18
        y: 18
        width: 8
        height: 8
        radius: 4
        color: AppTheme.accent_color
    }

    Text {
        objectName: "step_label"
        y: 40
        width: 44
        height: 32
        text: parent.option_label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: [12, 13, 15][parent.option_index] ?? 13
        font.weight: parent.current ? 750 : 500
        color: parent.current ? AppTheme.text_color : AppTheme.muted_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
