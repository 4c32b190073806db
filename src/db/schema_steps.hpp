#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace norva {

// The schema steps, one function per family of tables. Each `run_*_step` runs the content of
// one step inside the caller's transaction: it neither begins nor commits, and it does not set
// `user_version` (the runner does both, so a failed step rolls back with its version).

/// Steps 1, 2, 6 and 7: projects, assets, tags, relationships, plans, operations, options and
/// the settings table.
[[nodiscard]] Status run_project_step(sql::Db& db, int step);

/// Steps 3, 4, 5 and 8 to 15: servers, custom columns, work items and their scope, sites,
/// choice lists and default settings.
[[nodiscard]] Status run_server_step(sql::Db& db, int step);

/// Steps 16 to 21: the operational inventory, endpoints, businesses, links, history and asset
/// context.
[[nodiscard]] Status run_operations_step(sql::Db& db, int step);

/// Step 22: the linked resources of a work item's scope and the link impact reviews.
[[nodiscard]] Status run_work_link_step(sql::Db& db, int step);

/// Step 23: the checks of a value against a list of words, written as chains of comparisons.
[[nodiscard]] Status run_constraint_step(sql::Db& db, int step);

/// Step 24: lighter indexes of the history and of the custom values.
[[nodiscard]] Status run_index_step(sql::Db& db, int step);

/// The content of step `step` (1 to 24), dispatched to the family that owns it. Runs inside
/// the caller's transaction.
[[nodiscard]] Status run_schema_step(sql::Db& db, int step);

/// Insert the three demo projects and their fourteen assets. Runs inside the caller's
/// transaction; meant for an empty `projects` table (ids 1 to 3 are given explicitly).
[[nodiscard]] Status seed_demo_projects(sql::Db& db);

/// Apply the missing steps up to `target_version` (at most 24) exactly as an open does: step 1
/// on an empty database, the demo projects into an empty `projects` table, then each missing
/// step in its own transaction with its version, taking the pre-migration copies of steps 16
/// to 24 when a path is given. Sets no pragmas and checks no upper bound: a database already
/// past `target_version` is left alone. `migrate_schema` is this with the target 24 for a file
/// that has tables (a file without any is made at once); tests use it to build databases of
/// older versions.
[[nodiscard]] Status migrate_to(sql::Db& db,
                                const std::optional<std::filesystem::path>& database_path,
                                std::int64_t target_version);

/// Apply step `step` alone if the database is at version `step - 1`: copy first where the step
/// asks for it, then one transaction with the step's content and its version.
[[nodiscard]] Status
apply_step(sql::Db& db, const std::optional<std::filesystem::path>& database_path, int step);

} // namespace norva
