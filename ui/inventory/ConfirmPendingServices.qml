import QtQuick
import Norva

// The question before every pending service is confirmed at once: the
// confirmation stamps each of them as verified, so the user says yes to the
// count first. Cancel closes it and writes nothing; Confirm asks the area to
// confirm them all; Escape is Cancel. It reports both; its owner closes it.
HideConfirmation {
    readonly property int count: Inventory.pending_service_count

    title: count === 1 ? "Confirm 1 pending service?" : "Confirm " + count + " pending services?"
    body: (count === 1 ? "The pending service is" : "Each of the " + count + " pending services is")
          + " marked as checked today, as confirming it on its own does. Cancel keeps "
          + (count === 1 ? "it" : "them") + " pending."
    action_label: "Confirm"
    // Escape is the Cancel of a question that writes.
    onEscape_pressed: cancel_clicked()
}
