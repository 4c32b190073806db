import QtQuick
import QtQuick.Controls
import Norva

// The search field of a grid page's toolbar, in the window's text size and
// colours with a focus border. The page places it, connects its text and
// gives the count of the rows the search leaves, which is said once the
// typing settles.
TextField {
    id: search_field

    property int matches: 0

    objectName: "search_field"
    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    placeholderTextColor: AppTheme.secondary_text_color
    selectByMouse: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    background: Rectangle {
        radius: 5
        color: AppTheme.surface_color
        border.width: search_field.activeFocus ? 2 : 1
        border.color: search_field.activeFocus ? AppTheme.focus_color : AppTheme.border_color
    }

    SearchMatchesSaid {
        field: search_field
        matches: search_field.matches
    }
}
