#include "db/sqlite.hpp"
#include "db/store.hpp"
#include "support/prepared_statements.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

namespace norva::sql {
namespace {

/// What a connection does, and how many commit notices it must give for it.
struct CommitNoticeCase {
    const char* name;
    const char* sql;
    int notices;
};

// A connection tells of each commit that writes, once per commit however many rows it wrote,
// and of nothing that is rolled back or only reads.
TEST(SqliteCommitNotice, TellsEachCommitOnceAndNothingElse) {
    const std::vector<CommitNoticeCase> cases = {
        {"one statement on its own", "INSERT INTO t VALUES (1)", 1},
        {"a transaction of three rows",
         "BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); "
         "INSERT INTO t VALUES (3); COMMIT",
         1},
        {"two transactions", "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)", 2},
        {"a read", "SELECT COUNT(*) FROM t", 0},
        {"a transaction that only reads", "BEGIN; SELECT COUNT(*) FROM t; COMMIT", 0},
        {"a rolled back write", "BEGIN; INSERT INTO t VALUES (1); ROLLBACK", 0},
    };
    for (const CommitNoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Db db = memory_db();
        ASSERT_TRUE(db.exec("CREATE TABLE t (x)"));
        int notices = 0;
        db.on_commit([&notices] { ++notices; });
        ASSERT_TRUE(db.exec(c.sql));
        EXPECT_EQ(notices, c.notices);
    }
}

// A commit the gate refuses is not made, and not told.
TEST(SqliteCommitNotice, ARefusedCommitIsNotTold) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t (x)"));
    int notices = 0;
    db.on_commit([&notices] { ++notices; });
    db.write_gate()->refuse(misuse("closed"));
    EXPECT_FALSE(db.exec("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(notices, 0);
}

// While a lent connection's notices are held, its commits are told once, when the hold ends;
// a hold in which nothing was committed tells nothing.
TEST(SqliteCommitNotice, AHoldTellsItsCommitsOnceWhenItEnds) {
    Db db = memory_db();
    ASSERT_TRUE(db.exec("CREATE TABLE t (x)"));
    int notices = 0;
    db.on_commit([&notices] { ++notices; });
    {
        const HeldCommitNotices held(db);
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"));
        EXPECT_EQ(notices, 0);
    }
    EXPECT_EQ(notices, 1);
    { const HeldCommitNotices held(db); }
    EXPECT_EQ(notices, 1);
}

// A refusal is told once, to a listener set before it or after it.
TEST(SqliteCommitNotice, ARefusalIsToldOnceWhenEverTheListenerCame) {
    WriteGate before;
    int told_before = 0;
    before.on_refused([&told_before] { ++told_before; });
    before.refuse(misuse("lost"));
    before.refuse(misuse("lost again"));
    EXPECT_EQ(told_before, 1);

    WriteGate after;
    after.refuse(misuse("lost"));
    int told_after = 0;
    after.on_refused([&told_after] { ++told_after; });
    EXPECT_EQ(told_after, 1);
}

} // namespace
} // namespace norva::sql
