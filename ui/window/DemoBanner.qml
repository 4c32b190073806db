import QtQuick
import Norva

// Tells the user that the window shows the in-memory demo workspace, and
// offers the way back to their own from any page: Settings keeps the same
// "Exit demo" further down, out of sight on a short window. Its colour is
// fixed: it sits on the header band, which is dark in every theme.
Text {
    id: banner

    width: 210
    text: "DEMO WORKSPACE"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    color: "#dceee8"
    font.weight: 800
    font.pixelSize: AppTheme.base_size - 1
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    AppButton {
        objectName: "banner_exit_demo"
        // Centred on the label's line, inside the 56 px band.
        x: banner.width + 8
        y: (banner.height - height) / 2
        height: 32
        fit_to_label: true
        width: label_width + 28
        text: "Exit demo"
        // Settings has an "Exit demo" of its own; on that page a screen
        // reader lists both, so this one says which workspace it leaves.
        accessible_label: "Exit demo workspace"
        onClicked: Workspace.exit_demo()
    }
}
