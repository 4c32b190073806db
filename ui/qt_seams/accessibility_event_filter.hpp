// Relies on: QAccessible::installUpdateHandler, which Qt documents as internal: with a handler
// installed, QAccessible::updateAccessibility hands every event to it and not to the platform's
// bridge; with none installed, to the bridge. A filter passes an event on by calling the
// handler that was there before it, or, where there was none, by taking itself out for the one
// event.
// Why not the public API: Qt 6.4 has no public way to see or change an event before the
// bridge sends it on, and Qt Quick's text input sends its plain text, whatever its echo mode.
// Checked against Qt 6.4.2 (Debian 12).
// If it goes: the handler is no longer called (a password field's text reaches the
// accessibility bus in the clear), or an event handed back is lost (a screen reader hears no
// text change at all). ui.atspi.qt_seams fails (Qt calls the handler only while the bridge is
// active); MaskedTextEvents.* checks what the filter passes on.
#pragma once

#include <QAccessible>

namespace norva::ui {

/// Puts `filter` in front of the bridge for every event assistive technology is sent; the
/// filter hands on what should go on with `pass_on`. One filter at a time: installing the same
/// one again changes nothing.
void install_event_filter(QAccessible::UpdateHandler filter);

/// Hands `event` on to where it would have gone without the filter.
void pass_on(QAccessibleEvent* event);

} // namespace norva::ui
