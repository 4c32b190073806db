#pragma once

#include "shell/app_state.hpp"
#include "storage/app_error.hpp"
#include "window/app_window_state.hpp"

#include <functional>

namespace norva::shell {

/// Fills a freshly opened demo store with the demo workspace's records.
using DemoSeeder = std::function<Status(Store&)>;

/// navigate: forget revealed credentials, switch the page, run the page's entry action
/// (fit the grid when asked to, reset the inventory filter and panel, refresh Connections)
/// and empty the status text.
void install_navigate(ui::AppWindowState& window);

/// open_demo: set the user's store aside (still open) and work on a new in-memory store
/// filled by `seed`. Does nothing while the demo is open; a failure changes nothing.
void install_open_demo(ui::AppWindowState& window, const AppState& state, DemoSeeder seed);
/// reset_demo: fill the demo store again (only while the demo is open).
void install_reset_demo(ui::AppWindowState& window, const AppState& state, DemoSeeder seed);
/// exit_demo: put the user's store back, drop the demo store and reload the preferences.
void install_exit_demo(ui::AppWindowState& window, const AppState& state);

/// create_backup: back the open store up now, keeping `backup_retention` (1..30) copies.
void install_create_backup(ui::AppWindowState& window, const AppState& state);

} // namespace norva::shell
