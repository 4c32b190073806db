#include "db/restore.hpp"

#include "base/atomic_file.hpp"
#include "db/backups.hpp"
#include "db/migration.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace norva {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPreRestorePrefix = "pre-restore-";
constexpr std::string_view kBackupPrefix = "norva-backup-";

AppError invalid_backup(std::string text) {
    return {errors::InvalidBackup{std::move(text)}};
}

AppError file_operation(std::string operation, fs::path path, const std::error_code& ec) {
    return {errors::FileOperation{std::move(operation), std::move(path), OsError::from(ec)}};
}

/// The seconds a backup's or a kept copy's name carries; false for any other name, and for a
/// number past what the clock can say.
bool name_seconds(std::string_view name, BackupCopy& copy) {
    std::string_view prefix;
    if (is_backup_file_name(name))
        prefix = kBackupPrefix;
    else if (is_pre_restore_file_name(name))
        prefix = kPreRestorePrefix;
    else
        return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 3);
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), copy.seconds);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return false;
    copy.file_name = std::string(name);
    copy.before_restore = prefix == kPreRestorePrefix;
    return true;
}

fs::path sibling(const fs::path& database_path, std::string_view suffix) {
    fs::path path = database_path;
    path += suffix;
    return path;
}

/// Keep the newest `keep` copies earlier restores kept, `written` among them.
Status remove_old_copies_kept_by_restores(const fs::path& written, unsigned keep) {
    const fs::path folder = written.parent_path();
    std::error_code ec;
    std::vector<BackupCopy> others;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        BackupCopy copy;
        const std::string name = it->path().filename().string();
        if (name != written.filename().string() && is_pre_restore_file_name(name) &&
            name_seconds(name, copy))
            others.push_back(std::move(copy));
    }
    keep = std::max(keep, 1u);
    if (others.size() <= keep - 1)
        return {};
    std::sort(others.begin(), others.end(), [](const BackupCopy& a, const BackupCopy& b) {
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.file_name < b.file_name;
    });
    const std::size_t excess = others.size() - (keep - 1);
    for (std::size_t i = 0; i < excess; ++i) {
        std::error_code remove_ec;
        fs::remove(folder / others[i].file_name, remove_ec);
        if (remove_ec)
            return fail(file_operation("remove old copy kept by a restore",
                                       folder / others[i].file_name, remove_ec));
    }
    return {};
}

} // namespace

bool is_pre_restore_file_name(std::string_view name) {
    if (name.size() <= kPreRestorePrefix.size() + 3 || !name.starts_with(kPreRestorePrefix) ||
        !name.ends_with(".db"))
        return false;
    const auto digits =
        name.substr(kPreRestorePrefix.size(), name.size() - kPreRestorePrefix.size() - 3);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Result<std::vector<BackupCopy>> list_backups(const fs::path& database_path) {
    const fs::path folder = backups_folder(database_path);
    std::vector<BackupCopy> copies;
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return copies;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return fail(AppError{errors::CreateDataDirectory{folder, OsError::from(ec)}});
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        BackupCopy copy;
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec) || entry_ec ||
            !name_seconds(it->path().filename().string(), copy))
            continue;
        copy.bytes = it->file_size(entry_ec);
        if (entry_ec)
            continue;
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
        if (a.seconds != b.seconds)
            return a.seconds > b.seconds;
        if (a.before_restore != b.before_restore)
            return !a.before_restore;
        return a.file_name < b.file_name;
    });
    return copies;
}

Status check_backup_present(const fs::path& database_path, std::string_view file_name) {
    BackupCopy named;
    if (!name_seconds(file_name, named))
        return fail(invalid("Choose one of the listed backups"));
    std::error_code ec;
    if (!fs::is_regular_file(backups_folder(database_path) / fs::path(file_name), ec))
        return fail(invalid("The backup " + std::string(file_name) +
                            " is no longer in the backups folder"));
    return {};
}

Status verify_restorable(const fs::path& path) {
    std::int64_t version = 0;
    {
        auto db = sql::Db::open(path.string(), sql::kOpenReadOnly);
        if (!db)
            return fail(invalid_backup("The file cannot be opened"));
        // A file that is no database at all fails its very first read.
        auto read = read_schema_version(*db);
        if (!read || *read < 1)
            return fail(invalid_backup("The file is not a NORVA store"));
        version = *read;
        if (version > kSchemaVersion)
            return fail(AppError{errors::IncompatibleBackup{version, kSchemaVersion}});
        auto quick = db->query_text("PRAGMA quick_check");
        if (!quick || *quick != "ok")
            return fail(invalid_backup("Backup database integrity check failed"));
    }
    // An older copy is upgraded when it opens, and the upgrade checks what it reads; one of
    // this build's schema is checked here as every backup is.
    if (version == kSchemaVersion)
        return verify_backup(path);
    return {};
}

namespace {

/// Bring the staged copy to this build's schema, as opening it would, and check it as every
/// backup of this build is: a file that names an older schema but is no store of ours (its
/// tables are others) is refused here, before anything of the store is touched. Nothing is
/// copied to the backups folder for the upgrade: the backup itself is still there.
Status check_staged(const fs::path& staged) {
    {
        auto db = sql::Db::open(staged.string(), kStoreOpenFlags);
        if (!db)
            return fail(invalid_backup("The file cannot be opened"));
        if (Result<Store> upgraded = migrate_schema(std::move(*db), std::nullopt); !upgraded)
            return fail(invalid_backup("The file is not a NORVA store"));
    }
    return verify_backup(staged);
}

} // namespace

Result<PreparedRestore> prepare_restore(const fs::path& database_path, std::string_view file_name,
                                        std::chrono::system_clock::time_point now) {
    // Asked again here, where the backup is read: it may have gone since it was asked for.
    NORVA_CHECK(check_backup_present(database_path, file_name));
    const fs::path folder = backups_folder(database_path);
    const fs::path copy = folder / fs::path(file_name);
    // Gone while it was read, the backup fails to open or to read: that is said, not the
    // failure it caused. Once open, it is read to the end whatever happens to its name.
    auto unless_gone = [&](AppError error) {
        Status present = check_backup_present(database_path, file_name);
        return present ? std::move(error) : std::move(present.error());
    };
    if (Status restorable = verify_restorable(copy); !restorable)
        return fail(unless_gone(std::move(restorable.error())));

    // Beside the file SQLite uses, which a linked store name leads to: the swap is a rename.
    PreparedRestore prepared{sibling(resolved_store_file(database_path), ".restoring"), {}, {}};
    {
        Result<sql::Db> source = sql::Db::open(copy.string(), sql::kOpenReadOnly);
        if (!source)
            return fail(unless_gone(std::move(source.error())));
        if (Status copied = copy_whole_database(*source, prepared.staged); !copied) {
            drop_prepared_restore(prepared);
            return fail(unless_gone(std::move(copied.error())));
        }
    }
    if (Status checked = check_staged(prepared.staged); !checked) {
        drop_prepared_restore(prepared);
        return fail(checked.error());
    }
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    prepared.kept = folder / (std::string(kPreRestorePrefix) + std::to_string(seconds) + ".db");
    prepared.kept_pending = sibling(prepared.kept, ".partial");
    auto kept = [&]() -> Status {
        NORVA_TRY(Store reader, open_store_reader(database_path));
        // One read transaction: the copy is the store at one moment.
        NORVA_CHECK(reader.db().exec("BEGIN; SELECT COUNT(*) FROM sqlite_schema;"));
        Status copied = copy_whole_database(reader.db(), prepared.kept_pending);
        (void)reader.db().exec("COMMIT");
        return copied;
    }();
    if (!kept) {
        drop_prepared_restore(prepared);
        return fail(kept.error());
    }
    return prepared;
}

Status keep_replaced_store(const PreparedRestore& prepared, unsigned keep) {
    std::error_code ec;
    fs::rename(prepared.kept_pending, prepared.kept, ec);
    if (ec)
        return fail(file_operation("keep replaced store", prepared.kept, ec));
    (void)sync_folder(prepared.kept.parent_path());
    return remove_old_copies_kept_by_restores(prepared.kept, keep);
}

Result<Store> open_restored(const fs::path& database_path, const PreparedRestore& prepared) {
    // The file SQLite uses is replaced, not a link that leads to it.
    const fs::path store_file = resolved_store_file(database_path);
    // The replaced file stays reachable under a second name until the restored one opens; the
    // store's own name always names a whole file, so a crash in between finds one of the two.
    const fs::path replaced = sibling(store_file, ".replaced");
    remove_database_files(replaced);
    std::error_code ec;
    fs::create_hard_link(store_file, replaced, ec);
    const bool set_aside = !ec;
    // A log left beside the store path would be read into the file that takes its place.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code remove_ec;
        fs::remove(sibling(store_file, suffix), remove_ec);
    }
    fs::rename(prepared.staged, store_file, ec);
    if (ec) {
        if (set_aside)
            remove_database_files(replaced);
        return fail(file_operation("replace store", store_file, ec));
    }
    (void)sync_folder(store_file.parent_path());
    Result<Store> restored = open_store_in(database_path.parent_path());
    if (restored) {
        remove_database_files(replaced);
        return restored;
    }
    remove_database_files(store_file);
    if (set_aside) {
        fs::rename(replaced, store_file, ec);
        // Nothing was replaced after all: the copy kept of it would be listed as though it had.
        if (!ec)
            remove_database_files(prepared.kept);
    } else {
        // Without the second name the copy taken before the restore is the replaced store.
        if (auto kept = sql::Db::open(prepared.kept.string(), sql::kOpenReadOnly))
            (void)copy_whole_database(*kept, store_file);
    }
    (void)sync_folder(store_file.parent_path());
    return restored;
}

void remove_restore_leftovers(const fs::path& database_path) {
    // Beside the name and beside the file a linked name leads to; a copy cut off while it was
    // written is left under its unfinished name, with its journal.
    const fs::path store_file = resolved_store_file(database_path);
    for (const fs::path& beside : {database_path, store_file}) {
        for (const char* leftover : {".restoring", ".restoring.partial"})
            remove_database_files(sibling(beside, leftover));
        std::error_code ec;
        if (fs::exists(beside, ec))
            remove_database_files(sibling(beside, ".replaced"));
    }
}

void drop_prepared_restore(const PreparedRestore& prepared) {
    remove_database_files(prepared.staged);
    if (!prepared.kept_pending.empty())
        remove_database_files(prepared.kept_pending);
}

} // namespace norva
