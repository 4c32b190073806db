#pragma once

#include "window/app_window_state.hpp"

namespace norva::shell {

/// Forget the Connections map's selection and key lists, the open business and the link
/// editor, as after a workspace switch.
void reset_connections_state(ui::AppWindowState& window);

} // namespace norva::shell
