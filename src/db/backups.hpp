#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <chrono>
#include <cstddef>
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

/// `create_backup` of the store file at `database_path` through a reading connection of its
/// own, so it may run on any thread while the store's connection goes on saving: the copy is
/// the store as it stood when the copy began. Fails as `open_store_reader` does, then as
/// `create_backup`.
[[nodiscard]] Result<std::filesystem::path>
create_backup_of_file(const std::filesystem::path& database_path, unsigned keep,
                      std::chrono::system_clock::time_point now);

/// Remove a database file that is no longer wanted together with the files SQLite keeps beside
/// it (journal, log, shared memory). A journal left next to a partial copy would otherwise stay
/// for good, and be taken as hot (and rolled back into) by the next copy of the same name.
void remove_database_files(const std::filesystem::path& database);

/// Copy the database of `source` to `destination` with SQLite's online backup, by way of a
/// ".partial" sibling renamed into place and the folder synced after it, so an earlier file of
/// that name is only ever replaced by a whole copy. Fails with `Database` when the copy fails
/// (the partial file removed) and `FileOperation` when the rename or the sync does.
[[nodiscard]] Status copy_whole_database(sql::Db& source, const std::filesystem::path& destination);

/// Open the copy at `path` read-only and check that it could be brought back as this build's
/// workspace: its schema is this build's, the integrity check passes, there is an active project,
/// the resource tables read and no link breaks a foreign key or crosses projects. Fails with
/// `IncompatibleBackup`, `InvalidBackup` or `Database`, the first check that fails.
[[nodiscard]] Status verify_backup(const std::filesystem::path& path);

/// Remove the unfinished copies (".partial", with the files SQLite keeps beside them) that a
/// copy cut off by a crash or a kill left in the backups folder of `database_path`: only those
/// of names the store writes. Returns how many files went; a folder that cannot be read
/// removes none.
std::size_t remove_partial_copies(const std::filesystem::path& database_path);

} // namespace norva
