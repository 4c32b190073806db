#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

/// What schema steps 18 and 19 need of the server records, frozen as those steps were written.
/// The record modules keep changing how ports are read and pending services are made; an old
/// file upgraded today must still reach exactly what the step made when it was new, so these
/// copies are never edited. Later changes belong in the record modules or in new steps.
namespace norva::schema {

/// A port as step 18 reads a piece of the old ports text: blanks around it, a leading '+'
/// and leading zeros allowed; 1 to 65535.
[[nodiscard]] std::optional<std::uint16_t> parse_legacy_port(std::string_view text);

/// Step 19: a pending inventory service for every endpoint of the server that no service of
/// the server covers yet (no SSH default). Refused when the inventory would pass 5000 entries.
/// Runs inside the caller's transaction.
[[nodiscard]] Status add_pending_services(sql::Db& db, std::int64_t server_id);

} // namespace norva::schema
