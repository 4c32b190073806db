import QtQuick
import QtQuick.Controls
import Norva

// The window's one tooltip. The toolkit's own reads its text as markup when
// the text looks like it (bold, links, and pictures fetched from any address
// the text names), and a tooltip shows names and values from files, the store
// and the user: this one shows its text as it is, character for character.
// Every tooltip of the window is this one (the test `qml.plain_text` checks it).
ToolTip {
    id: tip
    objectName: "plain_tool_tip"

    delay: UiDelays.tooltip

    contentItem: Text {
        objectName: "tool_tip_text"
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
