#pragma once

#include "shell/app_state.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

// The Servers page's list handlers. Each stores its part of the list state (texts exactly as
// typed: trimming and case folding belong to the search) and rebuilds the page; a failed
// rebuild goes to the status line, a successful one writes no status text.

/// server_search_changed: the search text.
void install_server_search_changed(ui::AppWindowState& window, const AppState& state);
/// server_tag_filter_changed: the tag filter, mirrored in `server_tag_filter`.
void install_server_tag_filter_changed(ui::AppWindowState& window, const AppState& state);
/// show_hidden_servers: list the hidden servers (true) or the active ones, mirrored in
/// `show_hidden_servers`; the tag filter is emptied (the search stays) and the editor reset
/// for a new server, since it no longer points at a server of the list shown.
void install_show_hidden_servers(ui::AppWindowState& window, const AppState& state);
/// server_sort_changed: the sort key, a negative one taken as 0 (not saved as a setting).
void install_server_sort_changed(ui::AppWindowState& window, const AppState& state);

/// save_server: validate and store the editor's server (an id below 1 adds a new one, whose
/// ports are "22" whatever was typed), rebuild the page, make the saved server the edited one,
/// reload its responsibility data, close the first-run guide and report "Server saved" or
/// "Server added. Review the pending SSH service in Services.". A refusal shows its message
/// and changes nothing else; a failed rebuild shows its error and stops there (the server is
/// saved all the same).
void install_save_server(ui::AppWindowState& window, const AppState& state);

/// hide_server (the confirmation's Hide): hide the server, close the confirmation, empty the
/// editor when it shows that server, rebuild and report "Server hidden". Hiding a server that
/// is already hidden or gone succeeds. A failure keeps the confirmation open.
void install_hide_server(ui::AppWindowState& window, const AppState& state);

/// restore_server: show a hidden server again, rebuild and report "Server restored"; the
/// editor and the list choice stay.
void install_restore_server(ui::AppWindowState& window, const AppState& state);

/// Every handler of the Servers page, its grid and the server editor that start-up installs
/// once the pages are filled.
void install_servers_page_handlers(ui::AppWindowState& window, const AppState& state);

} // namespace norva::shell
