#pragma once

#include "base/app_error.hpp"
#include "db/options.hpp"
#include "db/store.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/areas/settings_area.hpp"
#include "ui/areas/sites_area.hpp"
#include "ui/window/app_window_state.hpp"

namespace norva::ui {

/// Reload the environment and status choices (the window's) and the custom field names (the
/// Settings area's), and nothing else: the editors keep what they show, a draft's choices
/// included. What a write elsewhere asks of the lists. Returns the first failed query; what
/// was set before it stays set.
[[nodiscard]] Status show_option_lists(ui::AppWindowState& window, ui::SettingsArea& settings,
                                       Store& store);

/// Reload the environment and status choices (the window's) and the custom field names (the
/// Settings area's), and preset the environment and status of a new server or site in the
/// editors (the editors of stored records keep theirs). Returns the first failed query; what
/// was set before it stays set.
[[nodiscard]] Status refresh_option_lists(ui::AppWindowState& window, ui::SettingsArea& settings,
                                          ui::SitesArea& sites, ui::ServersArea& servers,
                                          Store& store);

} // namespace norva::ui
