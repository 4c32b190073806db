#pragma once

namespace norva::ui {

/// Puts a filter in front of every change event the window sends to assistive technology:
/// a text change (inserted, removed, replaced) or a value change of a text field that masks
/// (a password echo mode, or a `MaskedTextField` whose `masked` is set) goes on with one mask
/// character in place of each character of the text, the positions kept. Qt Quick's text
/// input sends the plain text it holds in those events, whatever its echo mode, whenever its
/// text is set (not typed): an unlocked account's user name and password reached every client
/// of the accessibility bus though the screen showed only dots. Every other event goes on
/// unchanged. Safe to call more than once.
void install_masked_text_events();

} // namespace norva::ui
