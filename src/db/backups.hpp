#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace norva {

/// Largest and smallest number of backups that retention keeps.
inline constexpr unsigned kMinBackupsKept = 1;
inline constexpr unsigned kMaxBackupsKept = 30;

/// The folder that holds backups and pre-migration copies of the database at `database_path`:
/// its directory (or "." when it has none) joined with `backups`.
[[nodiscard]] std::filesystem::path backups_folder(const std::filesystem::path& database_path);

/// True when `file_name` is one that `create_backup` writes: "norva-backup-", one or more
/// ASCII digits, ".db". Only such files are ever removed by retention.
[[nodiscard]] bool is_backup_file_name(std::string_view file_name);

/// Copy the live database into the backups folder under `file_name` with SQLite's online
/// backup (replacing an existing file). A store without a path, or whose path has no parent
/// directory, copies nothing. Fails with `FileOperation` when the folder cannot be created and
/// `Database` when the copy fails.
[[nodiscard]] Status copy_database(sql::Db& db,
                                   const std::optional<std::filesystem::path>& database_path,
                                   std::string_view file_name);
[[nodiscard]] Status copy_database(Store& store, std::string_view file_name);

/// Write a verified backup "norva-backup-<unix seconds>.db" into the backups folder and keep
/// only the newest `keep` backups (clamped to 1..30), ordered by the number in their names
/// (leading zeros aside); the backup just written is always one of those kept. Returns the
/// backup's full path. A copy that fails verification stays on disk and retention does not
/// run.
[[nodiscard]] Result<std::filesystem::path> create_backup(Store& store, unsigned keep);
/// The same with the clock given, so callers can choose the second the name carries.
[[nodiscard]] Result<std::filesystem::path>
create_backup(Store& store, unsigned keep, std::chrono::system_clock::time_point now);

} // namespace norva
