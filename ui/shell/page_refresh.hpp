#pragma once

#include "shell/app_state.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// After the workspace changed under the window (demo opened, reset or left): rebuild the
/// page models that depend on the store. A page that fails to refresh keeps its rows; nothing
/// is reported, the switch itself has succeeded.
void refresh_pages_after_switch(ui::AppWindowState& window, SharedCell<Store>& store,
                                const SharedCell<ServerListState>& server_list);

} // namespace norva::shell
