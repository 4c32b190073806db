#pragma once

#include "db/settings.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// Put the eight preferences the window shows into its properties of the same names.
void apply_preferences(ui::AppWindowState& window, const Preferences& preferences);

} // namespace norva::shell
