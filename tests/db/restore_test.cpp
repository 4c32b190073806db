#include "db/restore.hpp"

#include "db/backups.hpp"
#include "db/store.hpp"
#include "support/store_folder.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1'760'000'000;

using test::at;

std::set<std::string> tags_in(const fs::path& file) {
    std::set<std::string> tags;
    auto db = sql::Db::open(file.string(), sql::kOpenReadOnly);
    EXPECT_TRUE(db.has_value());
    auto stmt = db->prepare("SELECT name FROM tags");
    EXPECT_TRUE(stmt.has_value());
    while (stmt->step().value_or(false))
        tags.insert(std::string(stmt->text(0)));
    return tags;
}

std::set<std::string> tags_in(Store& store) {
    std::set<std::string> tags;
    auto stmt = store.db().prepare("SELECT name FROM tags");
    EXPECT_TRUE(stmt.has_value());
    while (stmt->step().value_or(false))
        tags.insert(std::string(stmt->text(0)));
    return tags;
}

class Restore : public test::StoreFolder {
  protected:
    void add_tag(const std::string& name) {
        ASSERT_TRUE(store().db().run("INSERT INTO tags (name) VALUES (?)", name));
    }
};

TEST_F(Restore, BringsBackTheBackupsRowsAndKeepsTheReplacedStore) {
    add_tag("in-backup");
    auto backup = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(backup.has_value()) << error_structured(backup.error());
    add_tag("after-backup");

    auto prepared = prepare_restore(database(), backup->filename().string(), at(kNow + 60));
    ASSERT_TRUE(prepared.has_value()) << error_structured(prepared.error());
    EXPECT_EQ(prepared->kept, backups() / ("pre-restore-" + std::to_string(kNow + 60) + ".db"));
    EXPECT_EQ(tags_in(store()).count("after-backup"), 1u) << "preparing leaves the store alone";
    EXPECT_FALSE(fs::exists(prepared->kept)) << "nothing is kept before the swap begins";
    EXPECT_EQ(list_backups(database()).value().size(), 1u) << "nor listed";

    ASSERT_TRUE(keep_replaced_store(*prepared, 7));
    m_store.reset();
    auto restored = open_restored(database(), *prepared);
    ASSERT_TRUE(restored.has_value()) << error_structured(restored.error());
    const std::set<std::string> now = tags_in(*restored);
    EXPECT_EQ(now.count("in-backup"), 1u);
    EXPECT_EQ(now.count("after-backup"), 0u);
    EXPECT_EQ(tags_in(prepared->kept).count("after-backup"), 1u) << "the replaced store is kept";
    EXPECT_FALSE(fs::exists(prepared->staged));
    EXPECT_FALSE(fs::exists(m_dir / "norva.db.replaced"));
    // The restored store takes saves like any other.
    EXPECT_TRUE(restored->db().run("INSERT INTO tags (name) VALUES (?)", std::string("new")));
}

// The copy of the replaced store is itself a backup the list offers: a restore can be undone.
TEST_F(Restore, TheKeptCopyCanBeRestoredInTurn) {
    add_tag("first");
    auto backup = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(backup.has_value());
    add_tag("second");
    auto prepared = prepare_restore(database(), backup->filename().string(), at(kNow));
    ASSERT_TRUE(prepared.has_value()) << error_structured(prepared.error());
    ASSERT_TRUE(keep_replaced_store(*prepared, 7));
    m_store.reset();
    ASSERT_TRUE(open_restored(database(), *prepared).has_value());

    // Same second as the kept copy: the second restore's own copy must not overwrite it first.
    auto undo = prepare_restore(database(), prepared->kept.filename().string(), at(kNow));
    ASSERT_TRUE(undo.has_value()) << error_structured(undo.error());
    ASSERT_TRUE(keep_replaced_store(*undo, 7));
    auto back = open_restored(database(), *undo);
    ASSERT_TRUE(back.has_value()) << error_structured(back.error());
    EXPECT_EQ(tags_in(*back).count("second"), 1u);
}

TEST_F(Restore, ListsNewestFirstWithSizes) {
    fs::create_directories(backups());
    for (const char* name :
         {"norva-backup-1700000000.db", "norva-backup-1800000000.db", "pre-restore-1800000000.db",
          "norva-backup-0999.db", "pre-schema-18.db", "norva-backup-1.txt", "notes.db",
          "norva-backup-1900000000.db.partial"})
        test::write_file(backups() / name, std::string(std::strlen(name), 'x'));
    fs::create_directories(backups() / "norva-backup-2000000000.db");

    auto listed = list_backups(database());
    ASSERT_TRUE(listed.has_value());
    std::vector<std::string> names;
    for (const BackupCopy& copy : *listed) {
        names.push_back(copy.file_name);
        EXPECT_EQ(copy.bytes, copy.file_name.size());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"norva-backup-1800000000.db", "pre-restore-1800000000.db",
                                        "norva-backup-1700000000.db", "norva-backup-0999.db"}));
    EXPECT_EQ(listed->at(0).seconds, 1'800'000'000);
    EXPECT_FALSE(listed->at(0).before_restore);
    EXPECT_TRUE(listed->at(1).before_restore);
    EXPECT_EQ(listed->at(3).seconds, 999);
}

TEST_F(Restore, NoFolderListsNothing) {
    auto listed = list_backups(database());
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->empty());
}

struct RefusedCopy {
    const char* name;
    /// Writes the file to refuse at the path given, from a good backup at the other.
    void (*make)(const fs::path& good, const fs::path& path);
    const char* message;
};

void PrintTo(const RefusedCopy& c, std::ostream* os) {
    *os << c.name;
}

void overwrite(const fs::path& path, std::streamoff offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const RefusedCopy kRefusedCopies[] = {
    {"newer_schema",
     [](const fs::path& good, const fs::path& path) {
         fs::copy_file(good, path);
         auto db = sql::Db::open(path.string(), kStoreOpenFlags);
         ASSERT_TRUE(db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion + 1)));
     },
     "Backup schema 25 is incompatible with current schema 24"},
    {"not_a_database",
     [](const fs::path&, const fs::path& path) { test::write_file(path, std::string(8192, 'n')); },
     "Backup database is invalid: The file is not a NORVA store"},
    {"another_programs_database",
     [](const fs::path&, const fs::path& path) {
         auto db = sql::Db::open(path.string(), kStoreOpenFlags);
         ASSERT_TRUE(db->exec("CREATE TABLE notes (text TEXT)"));
     },
     "Backup database is invalid: The file is not a NORVA store"},
    // Names a schema this build upgrades, but holds nothing of ours: refused while the store is
    // still open, not after it was closed and swapped back.
    {"older_schema_of_another_program",
     [](const fs::path&, const fs::path& path) {
         auto db = sql::Db::open(path.string(), kStoreOpenFlags);
         ASSERT_TRUE(db->exec("CREATE TABLE notes (text TEXT); PRAGMA user_version = 5;"));
     },
     "Backup database is invalid: The file is not a NORVA store"},
    {"damaged_page",
     [](const fs::path& good, const fs::path& path) {
         fs::copy_file(good, path);
         // The second page is a table's: its header turned to garbage.
         const auto page = sql::Db::open(path.string(), sql::kOpenReadOnly)
                               ->query_int("PRAGMA page_size")
                               .value();
         overwrite(path, page, std::string(64, '\xff'));
     },
     "Backup database is invalid: Backup database integrity check failed"},
    // Listed when it was chosen, gone by the time the restore reads it.
    {"removed", [](const fs::path&, const fs::path&) {},
     "The backup norva-backup-1.db is no longer in the backups folder"},
    {"a_folder_in_its_place",
     [](const fs::path&, const fs::path& path) { fs::create_directories(path); },
     "The backup norva-backup-1.db is no longer in the backups folder"},
};

class RefusedRestore : public Restore, public ::testing::WithParamInterface<RefusedCopy> {};

TEST_P(RefusedRestore, LeavesTheStoreAndTheFolderAsTheyWere) {
    add_tag("current");
    auto good = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(good.has_value());
    const fs::path refused = backups() / "norva-backup-1.db";
    GetParam().make(*good, refused);

    auto prepared = prepare_restore(database(), refused.filename().string(), at(kNow + 5));
    ASSERT_FALSE(prepared.has_value());
    EXPECT_EQ(error_message(prepared.error()), GetParam().message);
    EXPECT_FALSE(fs::exists(m_dir / "norva.db.restoring"));
    EXPECT_FALSE(fs::exists(m_dir / "norva.db.restoring-journal"));
    for (const auto& entry : fs::directory_iterator(backups()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("pre-restore-"))
            << entry.path().filename().string() << " kept for a refused restore";
    EXPECT_EQ(tags_in(store()).count("current"), 1u);
}

INSTANTIATE_TEST_SUITE_P(, RefusedRestore, ::testing::ValuesIn(kRefusedCopies),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A staged copy that cannot be opened after all (spoilt on the disk after its checks) leaves the
// replaced store in place, whole and saving, and no copy kept of a store nothing replaced.
TEST_F(Restore, ACopyThatCannotBeOpenedPutsTheStoreBack) {
    add_tag("current");
    auto backup = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(backup.has_value());
    auto prepared = prepare_restore(database(), backup->filename().string(), at(kNow));
    ASSERT_TRUE(prepared.has_value()) << error_structured(prepared.error());
    ASSERT_TRUE(keep_replaced_store(*prepared, 7));
    test::write_file(prepared->staged, std::string(8192, 'n'));
    m_store.reset();
    auto restored = open_restored(database(), *prepared);
    ASSERT_FALSE(restored.has_value());
    EXPECT_FALSE(fs::exists(m_dir / "norva.db.replaced"));
    EXPECT_FALSE(fs::exists(prepared->kept)) << "nothing was replaced";
    reopen();
    EXPECT_EQ(tags_in(store()).count("current"), 1u);
    add_tag("after");
}

// SQLite would read a log found beside the file into it, whichever file the log was written
// for: a log left from before the restore must not reach the restored store.
TEST_F(Restore, AnOldLogLeftBesideTheStoreIsNotReadIntoTheRestoredFile) {
    add_tag("in-backup");
    auto backup = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(backup.has_value());
    auto prepared = prepare_restore(database(), backup->filename().string(), at(kNow));
    ASSERT_TRUE(prepared.has_value()) << error_structured(prepared.error());
    m_store.reset();
    // A log holding a save of the store as it was, left behind as a crash would leave it.
    test::TempDir elsewhere;
    fs::copy_file(database(), elsewhere / "norva.db");
    {
        auto writer = sql::Db::open((elsewhere / "norva.db").string(), kStoreOpenFlags);
        ASSERT_TRUE(writer.has_value());
        ASSERT_TRUE(writer->exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
        ASSERT_TRUE(writer->exec("INSERT INTO tags (name) VALUES ('from-old-log')"));
        fs::copy_file(elsewhere / "norva.db-wal", m_dir / "norva.db-wal");
    }
    auto restored = open_restored(database(), *prepared);
    ASSERT_TRUE(restored.has_value()) << error_structured(restored.error());
    const std::set<std::string> now = tags_in(*restored);
    EXPECT_EQ(now.count("in-backup"), 1u);
    EXPECT_EQ(now.count("from-old-log"), 0u);
    EXPECT_EQ(restored->db().query_text("PRAGMA quick_check"), "ok");
}

// "Backups to keep" bounds the copies restores keep too, newest first, the new one always kept.
TEST_F(Restore, TheCopiesKeptByRestoresAreBoundedByBackupsToKeep) {
    fs::create_directories(backups());
    for (int seconds : {10, 20, 30})
        test::write_file(backups() / ("pre-restore-" + std::to_string(seconds) + ".db"), "old");
    test::write_file(backups() / "norva-backup-5.db", "a backup");
    auto backup = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(backup.has_value());
    auto prepared = prepare_restore(database(), backup->filename().string(), at(kNow));
    ASSERT_TRUE(prepared.has_value()) << error_structured(prepared.error());
    ASSERT_TRUE(keep_replaced_store(*prepared, 2));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(backups()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"norva-backup-5.db", backup->filename().string(),
                                     "pre-restore-30.db", prepared->kept.filename().string()}));
}

TEST_F(Restore, OnlyAListedNameIsTaken) {
    fs::create_directories(backups());
    for (const char* name : {"../norva.db", "norva.db", "pre-schema-18.db", "norva-backup-.db",
                             "norva-backup-1.db/../../norva.db", ""}) {
        SCOPED_TRACE(name);
        auto prepared = prepare_restore(database(), name, at(kNow));
        ASSERT_FALSE(prepared.has_value());
        EXPECT_EQ(error_message(prepared.error()), "Choose one of the listed backups");
    }
}

// A restore killed at any point of its copies: the next start finds none of it.
TEST_F(Restore, LeftoversOfACutOffRestoreAreRemoved) {
    const std::vector<std::string> leftovers = {
        "norva.db.restoring",         "norva.db.restoring-journal",
        "norva.db.restoring.partial", "norva.db.restoring.partial-journal",
        "norva.db.replaced",          "norva.db.replaced-journal"};
    for (const std::string& name : leftovers)
        test::write_file(m_dir / name, "cut off");
    remove_restore_leftovers(database());
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(m_dir / name)) << name;
    EXPECT_TRUE(fs::exists(database()));
}

// A backup through a connection of its own runs beside saves on the store's connection: the
// copy is whole and verified, and holds what was saved before it began.
TEST_F(Restore, ABackupOfTheFileRunsBesideSaves) {
    add_tag("before");
    std::atomic<bool> done = false;
    Result<fs::path> written = fail(invalid("not run"));
    std::thread backup([&] {
        written = create_backup_of_file(database(), 7, at(kNow));
        done = true;
    });
    int saved = 0;
    while (!done) {
        ASSERT_TRUE(store().db().run("INSERT INTO tags (name) VALUES (?)",
                                     "during-" + std::to_string(saved)));
        ++saved;
    }
    backup.join();
    ASSERT_TRUE(written.has_value()) << error_structured(written.error());
    EXPECT_EQ(tags_in(*written).count("before"), 1u);
    EXPECT_TRUE(fs::exists(*written));
}

} // namespace
} // namespace norva
