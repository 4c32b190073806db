#include "db/store.hpp"
#include "support/sync_trace.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace norva {
namespace {

/// Saves of each size the program makes: one row, a transaction of many, a table changed.
const char* const kSaves[] = {
    "INSERT INTO businesses (name) VALUES ('One')",
    "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
    "INSERT INTO businesses (name) SELECT 'Many ' || i FROM n; COMMIT",
    "UPDATE businesses SET notes = 'changed' WHERE name LIKE 'Many%'",
    "CREATE TABLE scratch (x INTEGER); DROP TABLE scratch",
};

/// How a store is come to: made by this start, or made earlier and opened again.
struct StartCase {
    const char* name;
    bool made_before;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreCommitSyncsFrom : public testing::TestWithParam<StartCase> {};

TEST_P(StoreCommitSyncsFrom, ASaveNeverWaitsForTheDiskOnItsThreadAndIsSyncedSoonAfter) {
    test::TempDir dir;
    if (GetParam().made_before) {
        auto made = open_store_in(dir.path());
        ASSERT_TRUE(made.has_value()) << error_structured(made.error());
    }
    test::SyncTrace syncs;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    store->wait_until_synced();
    const int at_open = syncs.on_this_thread();
    // Each save is also waited for, so that the checkpoints between them copy the whole log,
    // after which SQLite would rewind it (and sync its new header) at the next save.
    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        const int before = syncs.elsewhere();
        ASSERT_TRUE(store->db().exec(save)) << save;
        EXPECT_EQ(syncs.on_this_thread(), at_open);
        store->wait_until_synced();
        EXPECT_GT(syncs.elsewhere(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(, StoreCommitSyncsFrom,
                         testing::Values(StartCase{"FirstStart", false},
                                         StartCase{"MadeBefore", true}),
                         [](const testing::TestParamInfo<StartCase>& param_info) {
                             return param_info.param.name;
                         });

// An import's connection handed over after another program removed or replaced the log, before
// the thread looked again: it would commit into a log the next start never reads, and its saves
// be acknowledged all the same.
TEST(StoreCommitSyncs, AConnectionHandedOverAfterTheLogIsLostIsRefused) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        test::TempDir dir;
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        ASSERT_TRUE(store->db().exec(kSaves[0]));
        store->wait_until_synced();
        auto other = sql::Db::open((dir / "norva.db").string(), kStoreOpenFlags);
        ASSERT_TRUE(other.has_value());
        ASSERT_TRUE(other->query_int("PRAGMA user_version"));
        const std::filesystem::path log = dir / "norva.db-wal";
        if (replaced) {
            std::filesystem::copy_file(log, dir / "copy");
            std::filesystem::rename(dir / "copy", log);
        } else {
            std::filesystem::remove(log);
        }

        store->sync_commits_of(*other);
        auto saved = other->exec("INSERT INTO businesses (name) VALUES ('Beside a lost log')");
        ASSERT_FALSE(saved.has_value()) << "a save was acknowledged beside a lost log";
        EXPECT_TRUE(saved.error().is<errors::StoreLogLost>()) << error_structured(saved.error());
        // The store's own connection is told as well, soon after.
        store->wait_until_synced();
        for (int waited = 0; !store->refusal() && waited < 300; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(store->refusal().has_value());
    }
}

TEST(StoreCommitSyncs, SyncingInTheBackgroundLeavesTheChangeMarkWhereItWas) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    ASSERT_TRUE(store->db().exec(kSaves[1]));
    const StoreChangeMark before = store->change_mark().value();
    store->wait_until_synced();
    EXPECT_EQ(store->change_mark().value(), before);
}

TEST(StoreCommitSyncs, WhatWasSavedIsInTheFileOnceTheStoreIsClosed) {
    test::TempDir dir;
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        ASSERT_TRUE(store->db().exec(kSaves[1]));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "norva.db-wal"));
    auto db = sql::Db::open((dir / "norva.db").string(), sql::kOpenReadOnly);
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(db->query_int("SELECT COUNT(*) FROM businesses WHERE name LIKE 'Many%'").value_or(-1),
              300);
}

using SyncKind = test::SyncTrace::Kind;

// The commits a checkpoint covers are those in the log when it began: a save made while its
// sync of the log is at the disk is in no sync yet, and is counted as synced only after one.
TEST(StoreCommitSyncs, ASaveMadeWhileACheckpointIsAtTheDiskWaitsForASyncOfTheLogAfterIt) {
    test::TempDir dir;
    test::SyncTrace syncs;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    store->wait_until_synced();

    syncs.hold_next_sync();
    ASSERT_TRUE(store->db().exec(kSaves[0]));
    syncs.wait_until_held();
    ASSERT_TRUE(store->db().exec(kSaves[1]));
    const int log_syncs_begun = syncs.elsewhere(SyncKind::Log);
    syncs.release();

    store->wait_until_synced();
    EXPECT_GT(syncs.elsewhere(SyncKind::Log), log_syncs_begun);
    EXPECT_FALSE(store->refusal().has_value());
}

// Another program's read (the sqlite3 shell, a backup tool) keeps the checkpoint from copying
// anything, and SQLite syncs the log only when it copies: the syncer syncs it itself.
TEST(StoreCommitSyncs, ASaveMadeWhileAnotherConnectionReadsIsSyncedAllTheSame) {
    test::TempDir dir;
    test::SyncTrace syncs;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    store->wait_until_synced();
    auto reader = sql::Db::open((dir / "norva.db").string(), sql::kOpenReadOnly);
    ASSERT_TRUE(reader.has_value());
    ASSERT_TRUE(reader->exec("BEGIN"));
    ASSERT_TRUE(reader->query_int("SELECT COUNT(*) FROM businesses"));

    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        const int log_syncs = syncs.elsewhere(SyncKind::Log);
        ASSERT_TRUE(store->db().exec(save));
        store->wait_until_synced();
        EXPECT_GT(syncs.elsewhere(SyncKind::Log), log_syncs);
    }
    ASSERT_TRUE(reader->exec("COMMIT"));
}

/// The file begins with a write-ahead log's magic number (either byte order of checksums).
bool starts_as_a_log(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[4] = {};
    if (!file.read(reinterpret_cast<char*>(magic), sizeof magic))
        return false;
    const std::uint32_t value = (std::uint32_t{magic[0]} << 24) | (std::uint32_t{magic[1]} << 16) |
                                (std::uint32_t{magic[2]} << 8) | std::uint32_t{magic[3]};
    return (value & 0xFFFFFFFEu) == 0x377F0682u;
}

/// Something another program does to the store's log while the store is open.
struct LogHarm {
    const char* name;
    void (*harm)(const std::filesystem::path& log);
};

const LogHarm kLogHarms[] = {
    {"Removed", [](const std::filesystem::path& log) { std::filesystem::remove(log); }},
    {"CutShort", [](const std::filesystem::path& log) { std::filesystem::resize_file(log, 0); }},
    {"Replaced",
     [](const std::filesystem::path& log) {
         std::filesystem::path other = log;
         other += ".other";
         std::ofstream(other).put('\0');
         std::filesystem::rename(other, log);
     }},
};

void PrintTo(const LogHarm& harm, std::ostream* out) {
    *out << harm.name;
}

class StoreLogHarmedBy : public testing::TestWithParam<LogHarm> {};

// Every save acknowledged, before or after the harm, is in the file; once the harm is seen
// (by the next checkpoint, or within a second while nothing is saved) every save is refused
// with its cause, so no acknowledged save can be lost with the log.
TEST_P(StoreLogHarmedBy, TheLossIsSaidAndWritingStopsWithNoAcknowledgedSaveLost) {
    test::TempDir dir;
    std::filesystem::path log = dir / "norva.db-wal";
    bool after_acknowledged = false;
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        ASSERT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Before')"));
        store->wait_until_synced();

        GetParam().harm(log);
        auto after = store->db().exec("INSERT INTO businesses (name) VALUES ('After')");
        after_acknowledged = after.has_value();
        if (!after) {
            EXPECT_TRUE(after.error().is<errors::StoreLogLost>())
                << error_structured(after.error());
        }

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!store->refusal() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A log its checkpoint had wholly copied takes nothing with it when cut: the next
        // commit starts it afresh, whole, and there is no loss to say.
        const bool cut_after_its_copy = !store->refusal() &&
                                        std::string_view(GetParam().name) == "CutShort" &&
                                        starts_as_a_log(log);
        if (!cut_after_its_copy) {
            ASSERT_TRUE(store->refusal().has_value());
            EXPECT_TRUE(store->refusal()->is<errors::StoreLogLost>());

            auto refused = store->db().exec("INSERT INTO businesses (name) VALUES ('Refused')");
            ASSERT_FALSE(refused.has_value());
            EXPECT_TRUE(refused.error().is<errors::StoreLogLost>())
                << error_structured(refused.error());
            EXPECT_TRUE(error_message(refused.error()).starts_with("database operation failed: "))
                << error_message(refused.error());
        }
    }
    auto reopened = open_store_in(dir.path());
    ASSERT_TRUE(reopened.has_value()) << error_structured(reopened.error());
    const auto count = [&](const char* name) {
        return reopened->db()
            .query_int("SELECT COUNT(*) FROM businesses WHERE name = ?1", name)
            .value_or(-1);
    };
    EXPECT_EQ(count("Before"), 1);
    EXPECT_EQ(count("After"), after_acknowledged ? 1 : 0);
    EXPECT_EQ(count("Refused"), 0);
}

INSTANTIATE_TEST_SUITE_P(, StoreLogHarmedBy, testing::ValuesIn(kLogHarms),
                         [](const testing::TestParamInfo<LogHarm>& param_info) {
                             return param_info.param.name;
                         });

} // namespace
} // namespace norva
