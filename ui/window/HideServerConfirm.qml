import QtQuick
import Norva

// The window's question before a server is hidden. It exists while
// `Servers.pending_hide_server_id` is not 0: Cancel sets the id back to 0, Hide
// asks the shell to hide that server and leaves the id alone, so a failed hide
// keeps the question open (the shell clears the id on success).
HideConfirmation {
    title: "Hide this server?"
    subject: Servers.pending_hide_server_name
    body: "Move this server out of your active list. You can restore it from Hidden servers at any time."
    onCancel_clicked: Servers.pending_hide_server_id = 0
    onHide_clicked: Servers.hide_server(Servers.pending_hide_server_id)
}
