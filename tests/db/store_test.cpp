#include "db/store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_FALSE(store->is_demo());
    EXPECT_EQ(read_schema_version(*store).value_or(-1), 21);
    EXPECT_EQ(store->db().query_int("SELECT COUNT(*) FROM projects").value_or(-1), 3);
    EXPECT_EQ(store->db().cache_capacity(), 16u);
}

TEST(Store, OpeningACurrentStoreWritesNothing) {
    test::TempDir dir;
    write_current_database(dir / "norva.db");
    const std::string before = test::read_file(dir / "norva.db");
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    }
    EXPECT_EQ(test::read_file(dir / "norva.db"), before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

TEST(Store, NewerSchemaIsRefusedAndTheFileKept) {
    test::TempDir dir;
    {
        auto db = sql::Db::open((dir / "norva.db").string(), kStoreOpenFlags);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE(db->exec("CREATE TABLE future (id INTEGER PRIMARY KEY); "
                             "PRAGMA user_version = 22;"));
    }
    const std::string before = test::read_file(dir / "norva.db");

    auto store = open_store_in(dir.path());
    ASSERT_FALSE(store.has_value());
    ASSERT_TRUE(store.error().is<errors::UnsupportedSchema>());
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().found, 22);
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().supported, 21);
    EXPECT_EQ(test::read_file(dir / "norva.db"), before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

struct UnreadableFile {
    const char* name;
    std::size_t keep_bytes; // of a current database; 0 writes plain text instead
};

class StoreUnreadable : public ::testing::TestWithParam<UnreadableFile> {};

TEST_P(StoreUnreadable, FailsAsDatabaseAndLeavesTheFile) {
    test::TempDir dir;
    const fs::path path = dir / "norva.db";
    if (GetParam().keep_bytes == 0) {
        test::write_file(path, "These are my notes, not a database.\n");
    } else {
        write_current_database(dir / "whole.db");
        test::write_file(path, test::read_file(dir / "whole.db").substr(0, GetParam().keep_bytes));
    }
    const std::string before = test::read_file(path);

    auto store = open_store_in(dir.path());
    ASSERT_FALSE(store.has_value());
    EXPECT_TRUE(store.error().is<errors::Database>()) << error_structured(store.error());
    EXPECT_EQ(test::read_file(path), before);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

INSTANTIATE_TEST_SUITE_P(, StoreUnreadable,
                         ::testing::Values(UnreadableFile{"NotSqlite", 0},
                                           UnreadableFile{"TruncatedFirstPage", 1500}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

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
    EXPECT_TRUE(first->is_demo());
    EXPECT_FALSE(first->database_path().has_value());
    EXPECT_EQ(read_schema_version(*second).value_or(-1), 21);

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
