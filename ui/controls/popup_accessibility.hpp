#pragma once

#include <QAccessible>

class QAccessibleInterface;
class QQuickItem;

namespace norva::ui {

/// The program's nodes for what opens over the window:
///   - a modal dialog's root (`ModalFocusScope`, and the popup of a `ModalOverlay`, named by
///     the overlay's `dialog_name`): a dialog in the modal state, one node per dialog;
///   - the open list of a drop-down (`IdChoiceBox` and the types built on it): a list named
///     after the drop-down, in place of the toolkit's nameless popup;
///   - an entry of that list: a list item that reports selected while it is the highlighted
///     one, and whose press picks it, as a click does.
/// Null for every other item.
QAccessibleInterface* make_popup_node(QQuickItem* item);

/// True for the items `make_popup_node` makes a node of.
bool has_popup_node(const QQuickItem* item);

/// A drop-down's own states: it opens a list (expandable) and says whether it is open.
/// Leaves any other item's states alone.
void add_drop_down_states(const QQuickItem* item, QAccessible::State& state);

/// Makes a drop-down tell assistive technology what it does: its list opening and closing
/// (the expanded state's change), and, while the list is open, each entry the keyboard
/// highlights (its focus and selection, and the list's active descendant), so a screen
/// reader says the entry. Once the list closes, the focus is the drop-down's again. Call it
/// once per drop-down.
void report_drop_down_changes(QQuickItem* box);

} // namespace norva::ui
