import QtQuick
import QtQuick.Controls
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

    ToolTip.visible: label.truncated && label.pointer_inside
    ToolTip.text: label.full_text
    ToolTip.delay: UiDelays.tooltip
}
