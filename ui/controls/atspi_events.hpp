#pragma once

class QAccessibleInterface;

namespace norva::ui {

/// Events a screen reader on Linux follows that the toolkit's bridge to the accessibility bus
/// (AT-SPI) never sends: it forwards only the checked, focused, enabled and window-activation
/// changes of a node's states, and drops the active-descendant change. These go out on the
/// bridge's own connection, from the node's own path, as the bridge's events do. While no
/// assistive technology listens (no bridge connection) they do nothing.

/// `object:state-changed:<state>` from `node`, the state now on or off ("expanded").
void send_state_changed(QAccessibleInterface* node, const char* state, bool on);

/// `object:active-descendant-changed` from `container` (a list), naming `descendant`, the
/// entry that now stands for the list (its highlighted one).
void send_active_descendant_changed(QAccessibleInterface* container,
                                    QAccessibleInterface* descendant);

} // namespace norva::ui
