#include "db/store.hpp"
#include "support/outside_write.hpp"
#include "support/prepared_statements.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

/// A current database written to `path` in one go.
void write_current_database(const fs::path& path) {
    auto seed = open_memory_store();
    ASSERT_TRUE(seed.has_value());
    ASSERT_TRUE(seed->db().run("VACUUM INTO ?", path.string()));
}

TEST(Store, FirstOpenCreatesTheFoldersAndACurrentDatabase) {
    test::TempDir dir;
    const fs::path data = dir / "nested" / "deeper" / "norva";
    auto store = open_store_in(data);
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    EXPECT_TRUE(fs::is_regular_file(data / "norva.db"));
    ASSERT_TRUE(store->database_path().has_value());
    EXPECT_TRUE(fs::equivalent(*store->database_path(), data / "norva.db"));
    EXPECT_EQ(read_schema_version(*store).value_or(-1), kSchemaVersion);
    EXPECT_EQ(store->db().query_int("SELECT COUNT(*) FROM projects").value_or(-1), 3);
    // The store's connection keeps its statement cache's number of statements, no more.
    for (std::size_t i = 0; i < kStatementCacheCapacity + 4; ++i)
        ASSERT_TRUE(store->db().prepare("SELECT " + std::to_string(i)));
    EXPECT_EQ(test::prepared_statements(store->db()).size(), kStatementCacheCapacity);
}

TEST(Store, OpeningACurrentStoreWritesNothing) {
    test::TempDir dir;
    write_current_database(dir / "norva.db");
    const std::string before = test::read_file(dir / "norva.db");
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    }
    // Committing through a log while open marks the file's header (its format bytes, change
    // counter and the counter's copy); every page and the rest of the header stay as they were.
    std::string after = test::read_file(dir / "norva.db");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [offset, length] : {std::pair{18, 2}, std::pair{24, 4}, std::pair{92, 4}})
        after.replace(offset, length, before, offset, length);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

TEST(Store, NewerSchemaIsRefusedAndTheFileKept) {
    test::TempDir dir;
    {
        auto db = sql::Db::open((dir / "norva.db").string(), kStoreOpenFlags);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE(db->exec("CREATE TABLE future (id INTEGER PRIMARY KEY); "
                             "PRAGMA user_version = " +
                             std::to_string(kSchemaVersion + 1)));
    }
    const std::string before = test::read_file(dir / "norva.db");

    auto store = open_store_in(dir.path());
    ASSERT_FALSE(store.has_value());
    ASSERT_TRUE(store.error().is<errors::UnsupportedSchema>());
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().found, kSchemaVersion + 1);
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().supported, kSchemaVersion);
    EXPECT_EQ(test::read_file(dir / "norva.db"), before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

struct UnreadableFile {
    const char* name;
    std::size_t keep_bytes;              // of a current database; 0 writes plain text instead
    const char* garbled_table = nullptr; // whose first page is overwritten
};

void PrintTo(const UnreadableFile& file, std::ostream* out) {
    *out << file.name;
}

class StoreUnreadable : public ::testing::TestWithParam<UnreadableFile> {};

TEST_P(StoreUnreadable, FailsAsDamagedAndLeavesTheFile) {
    test::TempDir dir;
    const fs::path path = dir / "norva.db";
    if (GetParam().keep_bytes == 0) {
        test::write_file(path, "These are my notes, not a database.\n");
    } else {
        write_current_database(dir / "whole.db");
        std::string bytes = test::read_file(dir / "whole.db").substr(0, GetParam().keep_bytes);
        // A page that opening the store never reads: only the check at open finds it.
        if (const char* table = GetParam().garbled_table) {
            auto whole = sql::Db::open((dir / "whole.db").string(), sql::kOpenReadOnly);
            ASSERT_TRUE(whole.has_value());
            const std::int64_t page_size = whole->query_int("PRAGMA page_size").value();
            const std::int64_t page =
                whole->query_int("SELECT rootpage FROM sqlite_schema WHERE name = ?1", table)
                    .value();
            bytes.replace(static_cast<std::size_t>((page - 1) * page_size), 64, 64, '\xA5');
        }
        test::write_file(path, bytes);
    }
    const std::string before = test::read_file(path);

    auto store = open_store_in(dir.path());
    ASSERT_FALSE(store.has_value());
    EXPECT_TRUE(store.error().is<errors::StoreDamaged>()) << error_structured(store.error());
    EXPECT_TRUE(error_message(store.error()).starts_with("database operation failed: "));
    EXPECT_EQ(test::read_file(path), before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

INSTANTIATE_TEST_SUITE_P(
    , StoreUnreadable,
    ::testing::Values(UnreadableFile{"NotSqlite", 0}, UnreadableFile{"TruncatedFirstPage", 1500},
                      UnreadableFile{"GarbledTablePage", std::string::npos, "businesses"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The window's thread makes the saves: another program's lock holds it back a frame or two,
// not seconds, and the refusal names the other program, not a failure of the store.
TEST(Store, ASaveAgainstAnotherProgramsLockReturnsAtOnceAndSaysWhy) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    auto other = sql::Db::open((dir / "norva.db").string(), sql::kOpenReadWrite);
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));

    const auto started = std::chrono::steady_clock::now();
    auto saved = store->db().exec("INSERT INTO businesses (name) VALUES ('Acme')");
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().is<errors::StoreBusy>()) << error_structured(saved.error());
    EXPECT_TRUE(error_message(saved.error())
                    .starts_with("database operation failed: another program is using"))
        << error_message(saved.error());
    EXPECT_LT(waited, std::chrono::milliseconds(500));

    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Acme')"));
}

TEST(Store, DataDirectoryThatIsAFileIsReported) {
    test::TempDir dir;
    test::write_file(dir / "taken", "a file");
    auto store = open_store_in(dir / "taken");
    ASSERT_FALSE(store.has_value());
    ASSERT_TRUE(store.error().is<errors::CreateDataDirectory>());
    EXPECT_EQ(store.error().as<errors::CreateDataDirectory>().path, dir / "taken");
}

TEST(Store, DemoStoresAreIndependent) {
    auto first = open_memory_store();
    auto second = open_memory_store();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(first->database_path().has_value()) << "an in-memory store has no file";
    EXPECT_EQ(read_schema_version(*second).value_or(-1), kSchemaVersion);

    ASSERT_TRUE(first->db().exec("DELETE FROM projects WHERE id = 3; "
                                 "INSERT INTO tags (name) VALUES ('only-in-first');"));
    EXPECT_EQ(second->db().query_int("SELECT COUNT(*) FROM projects").value_or(-1), 3);
    EXPECT_EQ(second->db().query_int("SELECT COUNT(*) FROM tags").value_or(-1), 0);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

/// What a step does to a store between two change marks, and whether the marks must differ.
struct ChangeMarkCase {
    const char* name;
    const char* sql;
    bool changed;
};

void PrintTo(const ChangeMarkCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreChangeMarkCases : public testing::TestWithParam<ChangeMarkCase> {};

TEST_P(StoreChangeMarkCases, TellsWhetherTheConnectionWroteSince) {
    auto store = open_memory_store();
    ASSERT_TRUE(store.has_value());
    const auto before = store->change_mark();
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(store->db().exec(GetParam().sql).has_value()) << GetParam().sql;
    const auto after = store->change_mark();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*before != *after, GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    , StoreChangeMarkCases,
    testing::Values(ChangeMarkCase{"Read", "SELECT COUNT(*) FROM server_records", false},
                    ChangeMarkCase{"RowWritten", "INSERT INTO tags (name) VALUES ('new')", true},
                    ChangeMarkCase{"TableCreated", "CREATE TABLE scratch (x INTEGER)", true},
                    ChangeMarkCase{"UpdateOfNoRow",
                                   "UPDATE server_records SET name = 'x' WHERE id = -5", false}),
    [](const testing::TestParamInfo<ChangeMarkCase>& param_info) { return param_info.param.name; });

TEST(Store, ChangeMarksOfTwoStoresNeverMatch) {
    auto first = open_memory_store();
    auto second = open_memory_store();
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_NE(first->change_mark().value(), second->change_mark().value());
}

TEST(Store, ACommitThroughAnotherConnectionMovesTheMark) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    const StoreChangeMark before = store->change_mark().value();

    // Another program's connection: nothing of this one's counts or sees it write.
    EXPECT_EQ(test::write_from_outside(*store->database_path(),
                                       "INSERT INTO businesses (name) VALUES ('Outside')"),
              0);

    EXPECT_NE(store->change_mark().value(), before);
}

/// Run `check` in a child process that may not write files it does not own (root is made
/// nobody there), and return whether it held.
bool holds_without_write_permission(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/// A workspace that cannot be written: whether the file or its folder is locked, the store
/// opens, says so up front, and keeps what it holds.
struct ReadOnlyCase {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreReadOnlyCases : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(StoreReadOnlyCases, OpensAndSaysSoBeforeAnySave) {
    test::TempDir dir;
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        ASSERT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Kept')"));
    }
    ASSERT_EQ(chmod((dir / "norva.db").c_str(), GetParam().file_mode), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), GetParam().folder_mode), 0);
    const bool held = holds_without_write_permission([&] {
        auto store = open_store_in(dir.path());
        if (!store || !store->is_read_only())
            return false;
        auto kept = store->db().query_int("SELECT COUNT(*) FROM businesses WHERE name = 'Kept'");
        return kept && *kept == 1;
    });
    chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(held);
}

INSTANTIATE_TEST_SUITE_P(, StoreReadOnlyCases,
                         testing::Values(ReadOnlyCase{"FileLocked", 0777, 0444},
                                         ReadOnlyCase{"FolderLocked", 0555, 0666}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& param_info) {
                             return param_info.param.name;
                         });

TEST(Store, AWritableWorkspaceIsNotReadOnly) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value());
    EXPECT_FALSE(store->is_read_only());
    auto demo = open_memory_store();
    ASSERT_TRUE(demo.has_value());
    EXPECT_FALSE(demo->is_read_only());
}

/// A write the store refuses for a cause the user can act on: each has its own kind and
/// message, and the write leaves nothing behind.
struct StoreFaultCase {
    const char* name;
    std::function<void(Store&)> provoke;
    std::function<bool(const AppError&)> is_kind;
    const char* message;
};

void PrintTo(const StoreFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreFaultCases : public testing::TestWithParam<StoreFaultCase> {};

TEST_P(StoreFaultCases, AWriteIsRefusedWithItsCause) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    GetParam().provoke(*store);
    // Large enough to need new pages: 64 rows with notes at their 2048-character limit.
    auto written = store->db().run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64) "
        "INSERT INTO businesses (name, notes) SELECT 'New ' || i, ?1 FROM n",
        std::string(2048, 'n'));
    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(GetParam().is_kind(written.error())) << error_structured(written.error());
    EXPECT_EQ(error_message(written.error()), GetParam().message);
    EXPECT_FALSE(is_constraint_violation(written.error()));
    EXPECT_EQ(
        store->db().query_int("SELECT COUNT(*) FROM businesses WHERE name LIKE 'New%'").value(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , StoreFaultCases,
    testing::Values(
        StoreFaultCase{"ReadOnly",
                       [](Store& store) { ASSERT_TRUE(store.db().exec("PRAGMA query_only = 1")); },
                       [](const AppError& e) { return e.is<errors::ReadOnlyStore>(); },
                       "the workspace is read-only; changes cannot be saved"},
        // The file may grow no further than it is: the disk is as good as full.
        StoreFaultCase{"DiskFull",
                       [](Store& store) {
                           const auto pages = store.db().query_int("PRAGMA page_count");
                           ASSERT_TRUE(pages.has_value());
                           ASSERT_TRUE(store.db().exec("PRAGMA max_page_count = " +
                                                       std::to_string(*pages)));
                       },
                       [](const AppError& e) { return e.is<errors::StoreFull>(); },
                       "the disk is full; the change was not saved"},
        // Another file is put in the store's place while it is open.
        StoreFaultCase{"FileReplaced",
                       [](Store& store) {
                           test::TempDir other;
                           { ASSERT_TRUE(open_store_in(other.path()).has_value()); }
                           fs::rename(other / "norva.db", *store.database_path());
                       },
                       [](const AppError& e) { return e.is<errors::StoreReplaced>(); },
                       "the workspace file was moved or replaced while open; the change was "
                       "not saved"},
        StoreFaultCase{"FileDeleted", [](Store& store) { fs::remove(*store.database_path()); },
                       [](const AppError& e) { return e.is<errors::StoreReplaced>(); },
                       "the workspace file was moved or replaced while open; the change was "
                       "not saved"}),
    [](const testing::TestParamInfo<StoreFaultCase>& param_info) { return param_info.param.name; });

TEST(StoreReader, ReadsTheFileAsItIsWithoutWritingOrCreating) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value());
    ASSERT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Acme')"));
    const fs::path file = *store->database_path();

    auto reader = open_store_reader(file);
    ASSERT_TRUE(reader.has_value()) << error_structured(reader.error());
    EXPECT_TRUE(reader->is_read_only());
    EXPECT_EQ(reader->db().query_int("SELECT count(*) FROM businesses").value_or(-1), 1);
    EXPECT_FALSE(reader->db().exec("INSERT INTO businesses (name) VALUES ('Beta')"));
    EXPECT_EQ(store->db().query_int("SELECT count(*) FROM businesses").value_or(-1), 1);

    // A reader never makes a store: a missing file stays missing.
    EXPECT_FALSE(open_store_reader(dir / "missing.db").has_value());
    EXPECT_FALSE(fs::exists(dir / "missing.db"));
}

TEST(StoreReader, AFileOfAnotherSchemaIsRefused) {
    test::TempDir dir;
    write_current_database(dir / "norva.db");
    {
        auto db = sql::Db::open((dir / "norva.db").string(), kStoreOpenFlags);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE(db->exec("PRAGMA user_version = 20;"));
    }
    auto reader = open_store_reader(dir / "norva.db");
    ASSERT_FALSE(reader.has_value());
    ASSERT_TRUE(reader.error().is<errors::UnsupportedSchema>());
    EXPECT_EQ(reader.error().as<errors::UnsupportedSchema>().found, 20);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

/// What another connection to the store's file is doing while the store asks.
struct OtherWriterCase {
    const char* name;
    const char* other_begins; ///< run on the other connection before the question; may be empty
    bool at_work;
};

// A writer is at work while it holds a write transaction, whether or not it wrote yet; a
// reader is none. Asking leaves the store's wait for locks as it was, and takes nothing it
// keeps: the other connection can write as soon as it is answered.
TEST(StoreOtherWriter, IsAtWorkOnlyWhileItHoldsAWriteTransaction) {
    const std::vector<OtherWriterCase> cases = {
        {"no other connection", "", false},
        {"another connection reading", "BEGIN; SELECT COUNT(*) FROM sites", false},
        {"another connection that began to write", "BEGIN IMMEDIATE", true},
        {"another connection with rows written, not committed",
         "BEGIN; INSERT INTO sites (name, url) VALUES ('Docs', 'https://docs.example')", true},
    };
    for (const OtherWriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Store store = open_store_in(dir.path()).value();
        const std::int64_t wait_before = store.db().query_int("PRAGMA busy_timeout").value();
        sql::Db other =
            sql::Db::open((dir.path() / kStoreFileName).string(), sql::kOpenReadWrite).value();
        if (*c.other_begins != '\0') {
            ASSERT_TRUE(other.exec(c.other_begins));
        }
        const Result<bool> at_work = store.another_writer_at_work();
        ASSERT_TRUE(at_work.has_value()) << error_structured(at_work.error());
        EXPECT_EQ(*at_work, c.at_work);
        EXPECT_EQ(store.db().query_int("PRAGMA busy_timeout").value(), wait_before);
        EXPECT_FALSE(store.db().in_transaction());
        if (other.in_transaction()) {
            ASSERT_TRUE(other.exec("ROLLBACK"));
        }
        EXPECT_TRUE(
            other.exec("INSERT INTO sites (name, url) VALUES ('Mail', 'https://mail.example')"));
    }
}

// A store that cannot take the lock cannot tell, and says so instead of answering.
TEST(StoreOtherWriter, AStoreThatCannotTakeTheLockCannotTell) {
    test::TempDir dir;
    { (void)open_store_in(dir.path()).value(); }
    Store read_only = open_store_in(dir.path(), DamageCheck::AtOpen, StoreAccess::ReadOnly).value();
    EXPECT_FALSE(read_only.another_writer_at_work().has_value());

    Store store = open_store_in(dir.path()).value();
    ASSERT_TRUE(store.db().exec("BEGIN"));
    EXPECT_FALSE(store.another_writer_at_work().has_value()) << "in a transaction of its own";
    EXPECT_TRUE(store.db().in_transaction());
}

} // namespace
} // namespace norva
