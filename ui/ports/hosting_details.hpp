#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <string>

namespace norva::ui {

/// The text of the hosting-server details of inventory entry `entry_id` (a service or a
/// domain, hidden or not): one block per hosting server that still exists, active or hidden,
/// in ascending id order, each with the server's display name and address, environment and
/// status, tags, notes and its newest 100 history entries; blocks are parted by a line of 20
/// hyphens between blank lines. "No hosting servers assigned." when no block results. An entry
/// that is not listed fails with "Record no longer exists"; any failed read fails the whole
/// text.
[[nodiscard]] Result<std::string> hosting_details_text(Store& store, std::int64_t entry_id);

} // namespace norva::ui
