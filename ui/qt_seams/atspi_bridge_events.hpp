// Relies on: Qt's AT-SPI bridge on Linux holding its connection to the accessibility bus as a
// named D-Bus connection, "a11y", and publishing each node under the object path
// /org/a11y/atspi/accessible/<the node's QAccessible::uniqueId> (the application's node under
// .../root). Events sent on that connection come from the program's own name on the bus,
// from a path the bridge answers for, so a screen reader takes them for the bridge's own.
// Why not the public API: Qt 6.4's bridge forwards only the checked, focused, enabled and
// window-activation changes of a QAccessibleStateChangeEvent, and drops
// QAccessible::ActiveDescendantChanged; no public call sends an AT-SPI event itself.
// Checked against Qt 6.4.2 (Debian 12).
// If it goes: a drop-down's opening and closing and its list's highlighted entry go unheard
// (the connection missing: nothing is sent; the path scheme changed: the events name nodes the
// bus does not know). ui.atspi.qt_seams fails on either.
#pragma once

class QAccessibleInterface;

namespace norva::ui {

/// Events a screen reader on Linux follows that the bridge never sends. While no assistive
/// technology listens (no bridge connection) they do nothing.

/// `object:state-changed:<state>` from `node`, the state now on or off ("expanded").
void send_state_changed(QAccessibleInterface* node, const char* state, bool on);

/// `object:active-descendant-changed` from `container` (a list), naming `descendant`, the
/// entry that now stands for the list (its highlighted one).
void send_active_descendant_changed(QAccessibleInterface* container,
                                    QAccessibleInterface* descendant);

/// True while the bridge's own connection to the accessibility bus is there to send on.
[[nodiscard]] bool bridge_connected();

} // namespace norva::ui
