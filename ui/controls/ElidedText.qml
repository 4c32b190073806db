import QtQuick
import Norva

// A one-line text that ends in an ellipsis when its width is too small for
// it (a table cell, a card line at a large text size). What the ellipsis hides
// is not lost: while the text is cut, resting the pointer on it shows it whole
// in a tooltip, and assistive technology always reads it whole.
Text {
    id: label

    // What the tooltip and assistive technology give; the text itself unless
    // the embedder shows a shortened form.
    property string full_text: text
    // Whether the pointer rests on the text; an embedder whose own mouse area
    // lies above the text (and so takes the hover) gives its containsMouse.
    property bool pointer_inside: hover.hovered

    textFormat: Text.PlainText
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: full_text

    // Only a cut text listens for the pointer: the hover of what lies below a
    // text shown whole (a row, a header's sort button) stays as it was.
    HoverHandler {
        id: hover
        enabled: label.truncated
    }

    // The tooltip of the text while it is cut and the pointer rests on it, made
    // only then: a table holds hundreds of these texts.
    readonly property var tool_tip: tool_tip_loader.tip
    Loader {
        id: tool_tip_loader
        objectName: "tool_tip"
        // What the tooltip shows once it is made.
        readonly property string text: label.full_text
        readonly property var tip: item
        active: label.truncated && label.pointer_inside
        sourceComponent: PlainToolTip {}
        onLoaded: tool_tip_loader.tip.open()
        Binding {
            target: tool_tip_loader.tip as PlainToolTip
            property: "text"
            value: tool_tip_loader.text
        }
        Binding {
            target: tool_tip_loader.tip as PlainToolTip
            property: "parent"
            value: label
        }
    }
}
