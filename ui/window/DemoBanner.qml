import QtQuick
import Norva

// Tells the user that the window shows the in-memory demo workspace. Its
// colour is fixed: it sits on the header band, which is dark in every theme.
Text {
    width: 210
    text: "DEMO WORKSPACE"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    color: "#dceee8"
    font.weight: 800
    font.pixelSize: AppTheme.base_size - 1
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
