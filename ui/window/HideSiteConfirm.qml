import QtQuick
import Norva

// The window's question before a site is hidden. It exists while
// `Sites.pending_hide_site_id` is not 0: Cancel sets the id back to 0, Hide asks
// the shell to hide that site and leaves the id alone (the shell clears it on
// success, so a failed hide keeps the question open).
HideConfirmation {
    title: "Hide this site?"
    subject: Sites.pending_hide_site_name
    body: "Move this site out of your active list. You can restore it from Hidden sites at any time."
    onCancel_clicked: Sites.pending_hide_site_id = 0
    onHide_clicked: Sites.hide_site(Sites.pending_hide_site_id)
}
