#include "import/import_connection.hpp"

#include "import/server_import.hpp"
#include "support/sync_trace.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace norva {
namespace {

namespace fs = std::filesystem;

std::int64_t businesses(Store& store) {
    return store.db().query_int("SELECT count(*) FROM businesses").value_or(-1);
}

// Where the work of an import runs: a store on disk gets a connection of its own, so that the
// store's own thread sees only what the work has committed; the in-memory store, and a file
// put in the place of the one opened, lend the store's own connection, whose commit to a
// replaced file is refused as every other write to it is.
TEST(ImportConnection, TheWorkGetsAConnectionOfItsOwnOrBorrowsTheStoresOwn) {
    struct Case {
        const char* name;
        bool on_disk;
        bool replace_file;
        bool own;
        std::int64_t seen_before_commit; // by the store's connection, inside the work
        bool committed;
    };
    const Case cases[] = {
        {"in memory", false, false, false, 1, true},
        {"on disk", true, false, true, 0, true},
        {"replaced on disk", true, true, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Store store = c.on_disk ? open_store_in(dir.path()).value() : open_memory_store().value();
        if (c.replace_file) {
            test::TempDir other;
            { ASSERT_TRUE(open_store_in(other.path()).has_value()); }
            fs::rename(other / "norva.db", *store.database_path());
        }
        const ImportConnection connection(store);
        EXPECT_EQ(connection.is_own(), c.own);
        std::int64_t seen = -1;
        const Result<std::int64_t> written =
            connection.run<std::int64_t>(true, [&](Store& writer) -> Result<std::int64_t> {
                EXPECT_EQ(&writer == &store, !c.own);
                NORVA_TRY(auto tx, sql::Transaction::begin(writer.db()));
                NORVA_CHECK(writer.db().run("INSERT INTO businesses (name) VALUES ('Acme')"));
                seen = businesses(store);
                NORVA_CHECK(tx.commit());
                return businesses(writer);
            });
        EXPECT_EQ(seen, c.seen_before_commit);
        ASSERT_EQ(written.has_value(), c.committed);
        if (!c.committed) {
            EXPECT_TRUE(written.error().is<errors::StoreReplaced>())
                << error_structured(written.error());
            Store reopened = open_store_in(dir.path()).value();
            EXPECT_EQ(businesses(reopened), 0) << "the file put in its place is left as it was";
            continue;
        }
        EXPECT_EQ(*written, 1);
        EXPECT_EQ(businesses(store), 1);
        // The read after the write sees what it committed, through a connection for reading.
        const Result<bool> read = connection.run<bool>(false, [&](Store& reader) -> Result<bool> {
            EXPECT_EQ(reader.is_read_only(), c.own);
            return businesses(reader) == 1;
        });
        EXPECT_EQ(read.value_or(false), true);
    }
}

// The import writes with the tables' checks in force, like every other write: afterwards the
// same connection still refuses what they refuse, whether the import was committed or refused.
TEST(ImportConnection, TheStoresConstraintsHoldAgainAfterAnImport) {
    using Kind = ServerImportTarget::Kind;
    ServerImportDefaults defaults;
    defaults.ports = "443";
    defaults.environment = "Production";
    defaults.status = "Active";
    // The statement the import adds servers with, as it might be prepared again later.
    const std::string insert =
        "INSERT INTO server_records (name, purpose, tags, ip_address, ports, environment, status, "
        "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    for (const char* address : {"10.0.0.1", "10.0.0.999"}) {
        SCOPED_TRACE(address);
        Store store = open_memory_store().value();
        (void)import_servers(store, ImportTable{{"IP"}, ImportRows({{address}})},
                             {ServerImportTarget{Kind::IpAddress, 0, {}}}, defaults);
        EXPECT_EQ(store.db().query_int("PRAGMA ignore_check_constraints").value_or(-1), 0);
        const Status blank_purpose =
            store.db().run(insert, "x", "", "t", "10.0.0.7", "22", "Production", "Active", 9);
        EXPECT_FALSE(blank_purpose.has_value()) << "a blank purpose is refused by the table";
    }
}

// The connection a write gets of its own is set as the store's own (foreign keys enforced, a
// commit synced before it returns) but migrates nothing: a file that is no longer at the
// store's schema is refused as it is found, and nothing is written to it.
TEST(ImportConnection, TheWritersConnectionIsTheStoresKindAndMigratesNothing) {
    for (const bool older_file : {false, true}) {
        SCOPED_TRACE(older_file ? "older file" : "current file");
        test::TempDir dir;
        Store store = open_store_in(dir.path()).value();
        const ImportConnection connection(store);
        ASSERT_TRUE(connection.is_own());
        if (older_file) {
            ASSERT_TRUE(
                store.db().exec("PRAGMA user_version = " + std::to_string(kSchemaVersion - 1)));
        }
        const Result<std::int64_t> written =
            connection.run<std::int64_t>(true, [&](Store& writer) -> Result<std::int64_t> {
                EXPECT_EQ(writer.db().query_int("PRAGMA foreign_keys").value_or(-1), 1);
                EXPECT_EQ(writer.db().query_int("PRAGMA synchronous").value_or(-1), 2);
                NORVA_CHECK(writer.db().run("INSERT INTO businesses (name) VALUES ('Acme')"));
                return businesses(writer);
            });
        EXPECT_EQ(written.has_value(), !older_file);
        if (older_file) {
            EXPECT_TRUE(written.error().is<errors::UnsupportedSchema>())
                << error_structured(written.error());
            EXPECT_EQ(read_schema_version(store).value_or(-1), kSchemaVersion - 1);
            EXPECT_FALSE(fs::exists(dir / "backups")) << "no step ran, so no copy was taken";
        }
        EXPECT_EQ(businesses(store), older_file ? 0 : 1);
    }
}

// The import's connection syncs each commit before it returns, on the import's own thread, and
// the store's syncer folds it into the file right after, as it folds the window's saves: a
// copy of norva.db alone, the file a user backs up, holds the import.
TEST(ImportConnection, AnImportIsSyncedAndFoldedIntoTheFileSoonAfter) {
    test::TempDir dir;
    test::SyncTrace syncs;
    Store store = open_store_in(dir.path()).value();
    store.wait_until_synced();
    const ImportConnection connection(store);
    ASSERT_TRUE(connection.is_own());
    const int synced_here = syncs.on_this_thread();
    const int file_syncs = syncs.elsewhere(test::SyncTrace::Kind::Database);

    const Result<std::int64_t> written =
        connection.run<std::int64_t>(true, [&](Store& writer) -> Result<std::int64_t> {
            NORVA_CHECK(writer.db().exec(
                "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 300) INSERT INTO businesses (name) SELECT 'Imported ' || i FROM n; "
                "COMMIT"));
            return businesses(writer);
        });
    ASSERT_TRUE(written.has_value()) << error_structured(written.error());
    EXPECT_GT(syncs.on_this_thread(), synced_here) << "the commit was synced before it returned";

    store.wait_until_synced();
    EXPECT_GT(syncs.elsewhere(test::SyncTrace::Kind::Database), file_syncs);
    test::TempDir copy;
    fs::copy_file(dir / "norva.db", copy / "norva.db");
    auto copied = sql::Db::open((copy / "norva.db").string(), kStoreOpenFlags);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->query_int("SELECT COUNT(*) FROM businesses WHERE name LIKE 'Imported %'")
                  .value_or(-1),
              300);
}

} // namespace
} // namespace norva
