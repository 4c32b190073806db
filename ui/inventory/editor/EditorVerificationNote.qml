import QtQuick
import QtQuick.Layouts
import Norva

// When a stored record was last verified, as the store keeps the date.
Text {
    readonly property string verified_at: Inventory.record_verified_at

    text: verified_at === "" ? "Not yet verified" : "Last verified " + verified_at
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.default_text_size
    color: AppTheme.secondary_text_color
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
