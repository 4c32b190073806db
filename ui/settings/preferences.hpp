#pragma once

#include "areas/settings_area.hpp"
#include "db/settings.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// Put the eight preferences into the properties of the same names: the six every page reads
/// into the window's, the duplicate policy and the backups kept into the Settings area's.
void apply_preferences(ui::AppWindowState& window, ui::SettingsArea& settings,
                       const Preferences& preferences);

} // namespace norva::shell
