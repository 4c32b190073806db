#pragma once

#include "storage/app_error.hpp"
#include "storage/store.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// Reload the environment and status choices, the tag suggestions and the custom field names,
/// and preset the environment and status of a new server or site in the editors (the editors
/// of stored records keep theirs). Returns the first failed query; what was set before it
/// stays set.
Status refresh_option_lists(ui::AppWindowState& window, Store& store);

} // namespace norva::shell
