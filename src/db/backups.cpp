#include "db/backups.hpp"

#include "base/atomic_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace norva {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupPrefix = "norva-backup-";
constexpr std::string_view kBackupSuffix = ".db";
constexpr std::string_view kPartialSuffix = ".partial";
/// Pages copied per online-backup step.
constexpr int kPagesPerStep = 100;

AppError file_operation(std::string operation, fs::path path, const std::error_code& ec) {
    return {errors::FileOperation{std::move(operation), std::move(path), OsError::from(ec)}};
}

AppError backup_error(int rc, sqlite3* handle) {
    SqliteError e;
    e.code = rc & 0xff;
    e.extended_code = rc;
    e.message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return database_error(std::move(e));
}

/// SQLite's online backup of `source`'s main database into `destination` (created or
/// overwritten), 100 pages a step without pausing. Busy and locked end the copy like any
/// other error: the UI thread must not wait on another process here.
Status online_copy_into(sqlite3* source, const fs::path& destination) {
    NORVA_TRY(sql::Db target, sql::Db::open(destination.string(), kStoreOpenFlags));
    sqlite3_backup* backup = sqlite3_backup_init(target.raw(), "main", source, "main");
    if (!backup)
        return fail(backup_error(sqlite3_extended_errcode(target.raw()), target.raw()));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
    } while (rc == SQLITE_OK);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return fail(backup_error(rc, nullptr));
    if (finished != SQLITE_OK)
        return fail(backup_error(finished, target.raw()));
    // The copy takes the live file's header, which names the write-ahead log when the store
    // commits through one; as a copy it is one file in rollback-journal form, which opens
    // anywhere (read-only media included) without leaving a log and index beside it.
    NORVA_TRY(const std::string mode, target.query_text("PRAGMA journal_mode = DELETE"));
    if (mode != "delete")
        return fail(sql::misuse("the copy kept journal mode " + mode));
    return {};
}

/// Copy into a sibling file first and rename it over `destination`, so an earlier file of the
/// same name (whatever it holds) is replaced only by a complete copy. The folder is synced after
/// the rename: until then a power cut could bring back the earlier file, or none.
Status online_copy(sqlite3* source, const fs::path& destination) {
    fs::path partial = destination;
    partial += kPartialSuffix;
    std::error_code ec;
    remove_database_files(partial);
    if (auto copied = online_copy_into(source, partial); !copied) {
        remove_database_files(partial);
        return copied;
    }
    fs::rename(partial, destination, ec);
    if (ec) {
        const std::error_code rename_ec = ec;
        fs::remove(partial, ec);
        return fail(file_operation("replace copy", destination, rename_ec));
    }
    if (auto synced = sync_folder(destination.parent_path()); !synced)
        return fail(file_operation("sync folder", destination.parent_path(), synced.error()));
    return {};
}

Status make_directory(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
        return fail(file_operation("create directory", directory, ec));
    return {};
}

AppError invalid_backup(std::string text) {
    return {errors::InvalidBackup{std::move(text)}};
}

/// Open the written copy read-only and check that it could be restored as a workspace.
Status verify_copy(const fs::path& path) {
    NORVA_TRY(sql::Db db, sql::Db::open(path.string(), sql::kOpenReadOnly));
    db.set_cache_capacity(kStatementCacheCapacity);

    NORVA_TRY(std::int64_t version, db.query_int("PRAGMA user_version"));
    if (version != kSchemaVersion)
        return fail(AppError{errors::IncompatibleBackup{version, kSchemaVersion}});

    // A damaged file may fail the check itself; either way it is not a good copy.
    auto integrity = db.query_text("PRAGMA integrity_check");
    if (!integrity || *integrity != "ok")
        return fail(invalid_backup("Backup database integrity check failed"));

    auto active = db.query_int("SELECT COUNT(*) FROM projects WHERE archived_at IS NULL");
    if (!active)
        return fail(invalid_backup("Required project table is missing"));
    if (*active == 0)
        return fail(invalid_backup("The backup has no active project to restore"));

    auto resources = db.query_int("SELECT (SELECT COUNT(*) FROM assets) + "
                                  "(SELECT COUNT(*) FROM tags) + "
                                  "(SELECT COUNT(*) FROM asset_tags) + "
                                  "(SELECT COUNT(*) FROM relationships)");
    if (!resources)
        return fail(invalid_backup("Required resource or relationship table is missing"));

    NORVA_TRY(auto fk_check, db.prepare("PRAGMA foreign_key_check"));
    NORVA_TRY(bool violation, fk_check.step());
    NORVA_TRY(std::int64_t cross_project, db.query_int("SELECT COUNT(*) FROM relationships r "
                                                       "JOIN assets s ON s.id = r.source_asset_id "
                                                       "JOIN assets t ON t.id = r.target_asset_id "
                                                       "WHERE s.project_id <> t.project_id"));
    if (violation || cross_project > 0)
        return fail(invalid_backup(
            "The backup contains foreign-key violations or cross-project relationships"));
    return {};
}

/// The number a backup name carries, as digits without leading zeros ("0" stays "0").
std::string_view backup_number(const std::string& file_name) {
    std::string_view digits(file_name);
    digits.remove_prefix(kBackupPrefix.size());
    digits.remove_suffix(kBackupSuffix.size());
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? digits.substr(digits.size() - 1)
                                           : digits.substr(first);
}

/// Older first: by the number in the name (a zero-padded name is no newer for its length),
/// then by name so that equal numbers still sort in a fixed order.
bool older_backup(const fs::path& a, const fs::path& b) {
    const std::string an = a.filename().string();
    const std::string bn = b.filename().string();
    const auto a_number = backup_number(an);
    const auto b_number = backup_number(bn);
    if (a_number.size() != b_number.size())
        return a_number.size() < b_number.size();
    if (a_number != b_number)
        return a_number < b_number;
    return an < bn;
}

/// Keep the newest `keep` backups, `written` always among them: whatever the other names
/// say, the copy just made and verified is never the one removed.
Status remove_old_backups(const fs::path& folder, const fs::path& written, unsigned keep) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return fail(AppError{errors::CreateDataDirectory{folder, OsError::from(ec)}});
    std::vector<fs::path> others;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec) || entry_ec)
            continue;
        if (it->path().filename() == written.filename())
            continue;
        if (is_backup_file_name(it->path().filename().native()))
            others.push_back(it->path());
    }
    // `keep` is at least 1, and that one is the copy just written.
    const std::size_t others_kept = keep - 1;
    if (others.size() <= others_kept)
        return {};
    std::sort(others.begin(), others.end(), older_backup);
    const auto excess = others.size() - others_kept;
    for (std::size_t i = 0; i < excess; ++i) {
        std::error_code remove_ec;
        fs::remove(others[i], remove_ec);
        if (remove_ec)
            return fail(file_operation("remove old backup", others[i], remove_ec));
    }
    return {};
}

bool same_path(const fs::path& a, const fs::path& b) {
    return a.native() == b.native() || a.compare(b) == 0;
}

/// The backup steps after the clock check: the copy from `source`, its verification and the
/// retention of the folder beside `database_path`.
Result<fs::path> write_backup(sqlite3* source, const fs::path& database_path, unsigned keep,
                              std::chrono::system_clock::time_point now) {
    keep = std::clamp(keep, kMinBackupsKept, kMaxBackupsKept);

    const fs::path folder = backups_folder(database_path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail(AppError{errors::CreateDataDirectory{folder, OsError::from(ec)}});

    const auto since_epoch = now.time_since_epoch();
    if (since_epoch < std::chrono::system_clock::duration::zero())
        return fail(invalid("second time provided was later than self"));
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch).count();

    const fs::path destination = folder / (std::string(kBackupPrefix) + std::to_string(seconds) +
                                           std::string(kBackupSuffix));
    if (destination.empty() || same_path(destination, database_path))
        return fail(invalid("Choose a valid file path outside the current database"));
    NORVA_CHECK(make_directory(destination.parent_path()));

    NORVA_CHECK(online_copy(source, destination));
    // A copy that fails verification stays where it is, for the user to look at.
    NORVA_CHECK(verify_copy(destination));
    NORVA_CHECK(remove_old_backups(folder, destination, keep));
    return destination;
}

} // namespace

fs::path backups_folder(const fs::path& database_path) {
    const fs::path parent = database_path.parent_path();
    return (parent.empty() ? fs::path(".") : parent) / "backups";
}

bool is_backup_file_name(std::string_view name) {
    if (name.size() <= kBackupPrefix.size() + kBackupSuffix.size() ||
        !name.starts_with(kBackupPrefix) || !name.ends_with(kBackupSuffix))
        return false;
    const auto digits = name.substr(kBackupPrefix.size(),
                                    name.size() - kBackupPrefix.size() - kBackupSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void remove_database_files(const fs::path& database) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::path file = database;
        file += suffix;
        fs::remove(file, ec);
    }
}

Status copy_whole_database(sql::Db& source, const fs::path& destination) {
    return online_copy(source.raw(), destination);
}

Status verify_backup(const fs::path& path) {
    return verify_copy(path);
}

Status copy_database(sql::Db& db, const std::optional<fs::path>& database_path,
                     std::string_view file_name) {
    // The demo workspace has no file, and a bare file name has no folder to put copies in.
    if (!database_path || database_path->parent_path().empty())
        return {};
    const fs::path destination = backups_folder(*database_path) / fs::path(file_name);
    NORVA_CHECK(make_directory(destination.parent_path()));
    return online_copy(db.raw(), destination);
}

Status copy_database(Store& store, std::string_view file_name) {
    return copy_database(store.db(), store.database_path(), file_name);
}

Result<fs::path> create_backup(Store& store, unsigned keep) {
    return create_backup(store, keep, std::chrono::system_clock::now());
}

Result<fs::path> create_backup(Store& store, unsigned keep,
                               std::chrono::system_clock::time_point now) {
    const auto& database_path = store.database_path();
    if (!database_path)
        return fail(invalid("Demo workspaces do not create disk backups"));
    return write_backup(store.db().raw(), *database_path, keep, now);
}

Result<fs::path> create_backup_of_file(const fs::path& database_path, unsigned keep,
                                       std::chrono::system_clock::time_point now) {
    NORVA_TRY(Store reader, open_store_reader(database_path));
    // One read transaction for the whole copy: every step reads the same moment of the store,
    // while the window's connection goes on committing beside it.
    NORVA_CHECK(reader.db().exec("BEGIN; SELECT COUNT(*) FROM sqlite_schema;"));
    auto written = write_backup(reader.db().raw(), database_path, keep, now);
    (void)reader.db().exec("COMMIT");
    return written;
}

std::size_t remove_partial_copies(const fs::path& database_path) {
    std::error_code ec;
    fs::directory_iterator it(backups_folder(database_path), ec);
    std::size_t removed = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            const std::string tail = std::string(kPartialSuffix) + suffix;
            if (!name.ends_with(tail))
                continue;
            const std::string copy_name = name.substr(0, name.size() - tail.size());
            if (!is_backup_file_name(copy_name) && !copy_name.starts_with("pre-"))
                break;
            std::error_code remove_ec;
            if (fs::remove(it->path(), remove_ec))
                ++removed;
            break;
        }
    }
    return removed;
}

} // namespace norva
