#pragma once

#include "db/store.hpp"

#include <filesystem>
#include <optional>

namespace norva {

/// Set the connection's pragmas, refuse a newer schema, bring the schema up to the current
/// version one step per transaction (with pre-migration copies where a path is given), seed the
/// demo projects into an empty `projects` table and hand back the ready store. A file holding no
/// table yet is made at the current version in one transaction, without copies. On failure the
/// connection is closed; committed steps stay.
[[nodiscard]] Result<Store> migrate_schema(sql::Db connection,
                                           std::optional<std::filesystem::path> database_path);

} // namespace norva
