#include "db/sqlite.hpp"
#include "db/store.hpp"
#include "support/prepared_statements.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace norva::sql {
namespace {

Db memory_db() {
    auto db = Db::open(":memory:", kStoreOpenFlags);
    EXPECT_TRUE(db.has_value());
    return std::move(*db);
}

TEST(SqliteStatementCache, KeepsAtMostCapacityStatementsEvictingTheLeastRecentlyUsed) {
    Db db = memory_db();
    db.set_cache_capacity(2);
    for (int i = 0; i < 3; ++i) {
        auto stmt = db.prepare("SELECT " + std::to_string(i));
        ASSERT_TRUE(stmt);
    }
    EXPECT_THAT(test::prepared_statements(db),
                ::testing::UnorderedElementsAre("SELECT 1", "SELECT 2"));

    // "SELECT 1" was used less recently than "SELECT 2"; touching it makes "SELECT 2" the
    // next to go.
    { auto again = db.prepare("SELECT 1"); }
    { auto fresh = db.prepare("SELECT 9"); }
    EXPECT_THAT(test::prepared_statements(db),
                ::testing::UnorderedElementsAre("SELECT 1", "SELECT 9"));
}

TEST(SqliteStatementCache, ReturnedStatementIsResetAndUnbound) {
    Db db = memory_db();
    {
        auto stmt = db.prepare("SELECT ?1");
        ASSERT_TRUE(stmt);
        stmt->bind(1, std::int64_t{42});
        auto row = stmt->step();
        ASSERT_TRUE(row && *row);
        EXPECT_EQ(stmt->int64(0), 42);
    }
    auto stmt = db.prepare("SELECT ?1");
    ASSERT_TRUE(stmt);
    // Unbound again: the mismatch check refuses it instead of reading NULL.
    auto row = stmt->step();
    EXPECT_FALSE(row);
    EXPECT_TRUE(row.error().is<errors::Database>());
}

TEST(SqliteStatementCache, TwoBorrowsOfTheSameTextAreIndependent) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (1), (2), (3);"));
    auto outer = db.prepare("SELECT v FROM t ORDER BY v");
    auto inner = db.prepare("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(outer && inner);
    ASSERT_TRUE(*outer->step());
    ASSERT_TRUE(*inner->step());
    ASSERT_TRUE(*inner->step());
    EXPECT_EQ(outer->int64(0), 1);
    EXPECT_EQ(inner->int64(0), 2);
}

TEST(SqliteSingleValue, FailuresAreDatabaseErrors) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t(v); INSERT INTO t VALUES ('text');"));
    struct Case {
        const char* name;
        Result<std::int64_t> result;
    };
    Case cases[] = {
        {"no row", db.query_int("SELECT 1 WHERE 0")},
        {"wrong type", db.query_int("SELECT v FROM t")},
        {"parameters declared but none given", db.query_int("SELECT ?1 + ?2")},
        {"syntax error", db.query_int("SELEC 1")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.result);
        EXPECT_TRUE(c.result.error().is<errors::Database>());
        EXPECT_EQ(error_message(c.result.error()), "database operation failed");
    }
    EXPECT_EQ(*db.query_int("SELECT ?1 * 2", std::int64_t{21}), 42);
    EXPECT_EQ(*db.query_text("SELECT v FROM t"), "text");
    EXPECT_TRUE(*db.query_bool("SELECT EXISTS (SELECT 1 FROM t)"));
}

TEST(SqlitePrepare, RefusesMoreThanOneStatement) {
    Db db = memory_db();
    EXPECT_FALSE(db.prepare("SELECT 1; SELECT 2"));
    EXPECT_TRUE(db.prepare("SELECT 1;"));
}

TEST(SqliteTransaction, RollsBackUnlessCommitted) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t(v INTEGER)"));
    {
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(db.run("INSERT INTO t VALUES (?1)", std::int64_t{1}));
    }
    EXPECT_EQ(*db.query_int("SELECT count(*) FROM t"), 0);
    EXPECT_FALSE(db.in_transaction());
    {
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(db.run("INSERT INTO t VALUES (?1)", std::int64_t{2}));
        ASSERT_TRUE(tx->commit());
    }
    EXPECT_EQ(*db.query_int("SELECT count(*) FROM t"), 1);
}

TEST(SqliteTransaction, ConstraintFailureIsRecognised) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t(v INTEGER UNIQUE); INSERT INTO t VALUES (1);"));
    auto done = db.run("INSERT INTO t VALUES (?1)", std::int64_t{1});
    ASSERT_FALSE(done);
    EXPECT_TRUE(is_constraint_violation(done.error()));
    EXPECT_FALSE(is_constraint_violation(misuse("x")));
}

TEST(SqliteOpen, PathWithNulIsRefused) {
    auto db = Db::open(std::string("a\0b", 3), kStoreOpenFlags);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().is<errors::Database>());
}

// A page found damaged makes the whole file unsafe to write: a write elsewhere could build on
// what the damage hides, so every write of the connection is refused from then on, reads
// of what is whole still answering.
TEST(SqliteDamage, AConnectionThatMeetsADamagedPageWritesNothingMore) {
    test::TempDir dir;
    const std::string path = (dir / "damaged.db").string();
    std::int64_t page_size = 0;
    std::int64_t damaged_page = 0;
    {
        Db db = Db::open(path, kStoreOpenFlags).value();
        ASSERT_TRUE(db.exec("CREATE TABLE kept (v TEXT); INSERT INTO kept VALUES ('whole'); "
                            "CREATE TABLE hurt (v TEXT); INSERT INTO hurt VALUES ('lost');"));
        page_size = db.query_int("PRAGMA page_size").value();
        damaged_page =
            db.query_int("SELECT rootpage FROM sqlite_schema WHERE name = 'hurt'").value();
    }
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((damaged_page - 1) * page_size);
        const std::string garbage(16, '\xA5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    Db db = Db::open(path, kStoreOpenFlags).value();
    auto read = db.query_text("SELECT v FROM hurt");
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(read.error().is<errors::StoreDamaged>()) << error_structured(read.error());

    auto written = db.exec("INSERT INTO kept VALUES ('more')");
    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(written.error().is<errors::StoreDamaged>()) << error_structured(written.error());
    EXPECT_EQ(db.query_int("SELECT COUNT(*) FROM kept").value_or(-1), 1);
    EXPECT_TRUE(db.write_gate()->is_closed());
}

} // namespace
} // namespace norva::sql
