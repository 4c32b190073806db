#pragma once

namespace norva::ui {

/// Puts the program's own accessibility in front of Qt Quick's for the controls it draws
/// itself, where Qt Quick 6.4 tells assistive technology too little or too much:
///   - `AppButton` (and every type built on it): reported disabled (not enabled, not
///     sensitive, not focusable) while it is, besides its name, role, checked state and press
///     action, which run the button's own `activate()`;
///   - `AppCheckBox`: both actions (toggle and press) run the box's own
///     `activate()`, as a click and Space do, and a disabled box is reported disabled;
///   - `MaskedTextField`: while it masks, its value and every piece of text read through the
///     text interface are the mask characters only, never the plain text; it is reported as
///     a password field, and disabled while it is.
/// Every other item keeps Qt Quick's own. Safe to call more than once; call it after the
/// first QML engine exists (Qt Quick installs its own then), before assistive technology
/// first asks.
void install_drawn_control_accessibility();

} // namespace norva::ui
