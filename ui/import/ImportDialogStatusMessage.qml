import QtQuick
import Norva

// The import dialog's own message: every text the shell puts here is a
// failure (a file that cannot be read, a refused import) or the count of the
// rows the check refuses, so it has one colour. It is a status line to
// assistive technology; each new message is heard as it comes from the
// window's alert (AnnouncementRegion).
Text {
    width: 530
    text: Import.import_status !== "" ? Import.import_status : Import.import_refusal_text
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font.pixelSize: AppTheme.base_size - 3
    color: AppTheme.dark ? "#ffb4ac" : "#a33a32"
    Accessible.role: Accessible.StatusBar
    Accessible.name: text
}
