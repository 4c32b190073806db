#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// A copy in the backups folder that a restore can bring back.
struct BackupCopy {
    std::string file_name;    ///< "norva-backup-<seconds>.db" or "pre-restore-<seconds>.db"
    std::int64_t seconds = 0; ///< the Unix time its name carries
    std::uintmax_t bytes = 0;
    bool before_restore = false; ///< the store a restore replaced, kept by it
    friend bool operator==(const BackupCopy&, const BackupCopy&) = default;
};

/// True when `file_name` is one that a restore writes for the store it replaces:
/// "pre-restore-", one or more ASCII digits, ".db". Backup retention never removes these; a
/// restore keeps the newest of them (`keep_replaced_store`).
[[nodiscard]] bool is_pre_restore_file_name(std::string_view file_name);

/// The backups and the copies kept by restores in the backups folder of `database_path`,
/// newest first (by the second in the name; of one second, the backup first). A missing folder
/// lists nothing; one that cannot be read fails with `CreateDataDirectory`.
[[nodiscard]] Result<std::vector<BackupCopy>>
list_backups(const std::filesystem::path& database_path);

/// Whether the backup `file_name` (a name `list_backups` gives) is still a file in the backups
/// folder of `database_path`. A backup can go at any moment (removed by hand, pruned by a newer
/// backup), so a restore asks when it is asked for and again as it reads the backup. Fails
/// with `InvalidImport` "Choose one of the listed backups" for a name no backup has, and
/// `InvalidImport` "The backup <file_name> is no longer in the backups folder" when it is gone.
[[nodiscard]] Status check_backup_present(const std::filesystem::path& database_path,
                                          std::string_view file_name);

/// Check that the copy at `path` opens as a store of this program that this build can take:
/// a schema no newer than this build's (an older one is upgraded when it opens), SQLite's quick
/// check passing and, at this build's schema, every check of `verify_backup`. Fails with
/// `IncompatibleBackup` for a newer schema and `InvalidBackup` for a file that is no store of
/// ours or is damaged.
[[nodiscard]] Status verify_restorable(const std::filesystem::path& path);

/// What a prepared restore left on disk: the verified copy beside the store, ready to take the
/// store's place, and the copy of the store as it stood, in the backups folder under an
/// unfinished name (`kept_pending`) until the swap begins, when it takes its name (`kept`).
struct PreparedRestore {
    std::filesystem::path staged;
    std::filesystem::path kept;
    std::filesystem::path kept_pending;
};

/// Everything of a restore that the store's own connection need not wait for, safe on any
/// thread: verify the backup `file_name` of the backups folder (a name `list_backups` gives),
/// copy it beside the store's file (`norva.db.restoring`), bring the copy to this build's schema
/// and check it as a backup of this build, then copy the store at `database_path`, as it
/// stands, to "pre-restore-<seconds of now>.db.partial" in the backups folder, a name that is
/// neither listed nor kept past the next start. The store itself is not touched. Fails with
/// `InvalidImport` for a name that is not a backup's, as `verify_restorable` for a copy that
/// cannot be brought back (`InvalidBackup` too for one that is no store of ours at its older
/// schema), as `check_backup_present` for a backup that is gone, also when it goes while it is
/// read, and as the copies fail; what was copied is then removed.
[[nodiscard]] Result<PreparedRestore> prepare_restore(const std::filesystem::path& database_path,
                                                      std::string_view file_name,
                                                      std::chrono::system_clock::time_point now);

/// The swap begins: give the copy of the store its name "pre-restore-<seconds>.db", where
/// `list_backups` lists it, and keep only the newest `keep` of these copies (as "Backups to
/// keep" does for backups). Fails, nothing replaced yet, when it cannot be renamed.
[[nodiscard]] Status keep_replaced_store(const PreparedRestore& prepared, unsigned keep);

/// Put the staged copy in the place of the store at `database_path`, which must be closed, and
/// open it as `open_store_in` does. The file replaced is the one a linked store name leads to,
/// and no log or journal left beside it is read into the restored file. The replaced file
/// waits beside it until the restored one is open: when it cannot be opened, the replaced file
/// is put back (and the copy kept of it removed: nothing was replaced) and the error returned,
/// and the caller opens the store again.
[[nodiscard]] Result<Store> open_restored(const std::filesystem::path& database_path,
                                          const PreparedRestore& prepared);

/// Remove what a restore cut off by a crash or a kill left beside the store at `database_path`
/// (and beside the file a linked name leads to): the staged copy, finished or not, with its
/// journal, and the replaced file when the store's own file is there.
void remove_restore_leftovers(const std::filesystem::path& database_path);

/// Remove the staged copy of a restore that is not going on, and the copy of the store it
/// took, not yet named as kept.
void drop_prepared_restore(const PreparedRestore& prepared);

} // namespace norva
