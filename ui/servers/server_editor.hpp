#pragma once

#include "db/store.hpp"
#include "servers/servers.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/window/app_window_state.hpp"

namespace norva::ui {

/// Empty the server editor for a new server, in this order: a blank responsibility record,
/// `editing_server_id` 0, empty name, tags, IP address and ports, the environment and status
/// that a new server starts with, an empty purpose. Those two are the choice marked default,
/// else the first visible choice (as the option lists preset them), so that they always name
/// a choice the editor offers; when the choices cannot be read, the first label the editor
/// lists (the window's choice lists), and "Production" / "Active" when it lists none.
void reset_server_editor(ui::ServersArea& area, const ui::AppWindowState& window, Store& store);

/// Copy a stored server into the editor's fields: name, IP address, environment, status,
/// purpose, tags (joined with ", ") and ports, in this order. `editing_server_id` and the
/// responsibility data (`open_server_details`) are the caller's business.
void fill_server_editor(ui::ServersArea& area, const ServerRecord& server);

} // namespace norva::ui
