#pragma once

#include "shell/app_state.hpp"
#include "storage/servers.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// Empty the server editor for a new server, in this order: a blank responsibility record,
/// `editing_server_id` 0, empty name, tags, IP address and ports, the environment and status
/// that a new server starts with, an empty purpose. Those two are the choice marked default,
/// else the first visible choice (as the option lists preset them), so that they always name
/// a choice the editor offers; when the choices cannot be read, the first label the editor
/// lists, and "Production" / "Active" when it lists none.
void reset_server_editor(ui::AppWindowState& window, Store& store);

/// Copy a stored server into the editor's fields: name, IP address, environment, status,
/// purpose, tags (joined with ", ") and ports, in this order. `editing_server_id` and the
/// responsibility data (`open_server_details`) are the caller's business.
void fill_server_editor(ui::AppWindowState& window, const ServerRecord& server);

/// open_server_details: blank `server_responsibility`; for an id other than 0, load that
/// server's stored responsibility data into it. A failed read goes to the status line and
/// leaves the record blank.
void install_open_server_details(ui::AppWindowState& window, const AppState& state);

/// open_resource: "domain" and "service" open that inventory entry on its page (5 or 4);
/// "business" the business details on page 6; any other kind (compared exactly) an active
/// server in the editor of the Servers page. A server that is not active, or a failure to list
/// the servers, is reported in `connections_message` and opens nothing.
void install_open_resource(ui::AppWindowState& window, const AppState& state);

/// show_server_services: forget revealed credentials and show the Services page filtered to
/// the server, with a blank service in its record panel. Reads no store, reports nothing.
void install_show_server_services(ui::AppWindowState& window);

} // namespace norva::shell
