#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>

namespace norva {

/// Create a pending inventory service for every endpoint of the server that no service of the
/// server covers yet (and, with `add_ssh_default`, for SSH on port 22 when the server has no
/// port-22 endpoint). Runs inside the caller's transaction; opens none of its own.
[[nodiscard]] Status sync_server_services(sql::Db& db, std::int64_t server_id,
                                          bool add_ssh_default);

} // namespace norva
