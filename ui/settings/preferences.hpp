#pragma once

#include "db/settings.hpp"
#include "ui/areas/settings_area.hpp"
#include "ui/window/app_window_state.hpp"

namespace norva::ui {

/// Put the eight preferences into the properties of the same names: the six every page reads
/// into the window's, the duplicate policy and the backups kept into the Settings area's.
void apply_preferences(ui::AppWindowState& window, ui::SettingsArea& settings,
                       const Preferences& preferences);

} // namespace norva::ui
