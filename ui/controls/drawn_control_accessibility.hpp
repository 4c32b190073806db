#pragma once

namespace norva::ui {

/// Puts the program's own accessibility in front of Qt Quick's for the controls it draws
/// itself, where Qt Quick 6.4 tells assistive technology too little or too much:
///   - `AppButton` (and every type built on it): reported disabled (not enabled, not
///     sensitive, not focusable) while it is, besides its name, role, checked state and press
///     action, which run the button's own `activate()`;
///   - `AppCheckBox`: both actions (toggle and press) run the box's own
///     `activate()`, as a click and Space do, and a disabled box is reported disabled;
///   - every text field (the toolkit's `TextField` and `TextArea`, `WindowTextField`,
///     `MaskedTextField` and the other types built on them): an editable text whose one action
///     takes the focus; while a `MaskedTextField` masks, its value and every piece of text read
///     through the text interface are the mask characters only, never the plain text, and it
///     is reported as a password field, and its text and value change events carry mask
///     characters too (`install_masked_text_events`); a disabled field is reported disabled;
///   - the toolkit's `ScrollBar`: named by what it scrolls (the nearest named node around it)
///     and its direction unless the QML names it; its steps and value move it, never the
///     focus;
///   - `NavEntry`, `WorkCard`, `ConnectionCardBox`, `GridColumnHeader`, `GridCell`,
///     `HostingServersCell`, `ScopeCheckRow` and `IdChoiceBox`: their press (going to the page,
///     opening the item, selecting the card, sorting, copying, listing the servers, choosing
///     the row, opening the list) is the default action, before taking the focus; a sidebar
///     entry reports the shown page as selected (and tells when that changes), as a map card
///     does its selection, a scope row whether it is chosen, a drop-down whether its list is
///     open;
///   - the text size control reads its value as the screen shows it ("Medium, 2 of 3");
///   - what opens over the window: a drop-down's open list and its entries, and each modal
///     dialog, one modal node each (see popup_accessibility.hpp).
/// Each of them reports focus while the keyboard focus is on it or on an inner strip of it, and
/// each reads what the program's QML set, even where a control made while assistive
/// technology listens holds a second, empty attached object. While a modal dialog
/// (`ModalFocusScope`) is open, their actions and text changes outside it do nothing, as keys
/// and clicks do.
/// Every other item keeps Qt Quick's own. Safe to call more than once; call it after the
/// first QML engine exists (Qt Quick installs its own then): the controls Qt Quick already
/// gave a node of its own get ours then.
void install_drawn_control_accessibility();

} // namespace norva::ui
