/*
 * Tests the state kept behind the connections view: the focus, hidden and collapsed keys that
 * numbered actions change, the accepted sort keys, and the cache that holds the sources between
 * reads. The cache serves what it has until the store is written to, the other business list is
 * asked for or it is cleared, and its generation number tells one set of reads from the next. For
 * a store on disk it can also read ahead, and the later read either takes that result or reads
 * again. The read-ahead tests therefore use a real file, while the others use the fixture's own
 * store.
 */
#include "topology/connections_view.hpp"

#include "support/operations_fixture.hpp"
#include "support/outside_write.hpp"
#include "support/temp_dir.hpp"
#include "topology/business_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

using Keys = ConnectionsViewKeys;

// Action 0 resets everything, 1 sets the focus, 2 collapses, 3 expands, 4 hides, and 5 takes a key
// out of both sets. The result is true whenever the action is understood, even if nothing changes,
// as when a key is collapsed twice.
TEST(ConnectionsViewActions, EachCodeChangesItsOwnKeys) {
    struct Case {
        const char* name;
        Keys before;
        int code;
        std::string key;
        Keys after;
    };
    // The values are the focus, the hidden set and the collapsed set, in that order. server:3 is
    // in both sets on purpose: expanding must remove it from the collapsed set alone, restoring
    // from both.
    const Keys some{"server:1", {"domain:2", "server:3"}, {"business:4", "server:3"}};
    const std::vector<Case> cases = {
        {"show all forgets everything", some, 0, "", Keys{}},
        {"show all ignores its key", some, 0, "nonsense", Keys{}},
        {"focus replaces the focus", some, 1, "domain:9",
         Keys{"domain:9", some.hidden, some.collapsed}},
        {"collapse adds", Keys{}, 2, "server:10", Keys{"", {}, {"server:10"}}},
        {"collapse twice is one", Keys{"", {}, {"server:10"}}, 2, "server:10",
         Keys{"", {}, {"server:10"}}},
        {"expand removes", some, 3, "server:3", Keys{some.focus, some.hidden, {"business:4"}}},
        {"expand of what is not collapsed", some, 3, "service:8", some},
        {"hide adds", Keys{}, 4, "service:8", Keys{"", {"service:8"}, {}}},
        {"restore clears both", some, 5, "server:3",
         Keys{some.focus, {"domain:2"}, {"business:4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys keys = c.before;
        EXPECT_TRUE(apply_view_action(keys, c.code, c.key));
        EXPECT_EQ(keys, c.after);
    }
}

// A refused action returns false and must leave the keys as they were. The key with a line break
// matters because key lists are joined by line breaks: stored as one key, it would come back as
// two. server:01 would be a second spelling of server:1.
TEST(ConnectionsViewActions, UnknownCodesAndMalformedKeysChangeNothing) {
    const Keys some{"server:1", {"domain:2"}, {"business:4"}};
    struct Case {
        int code;
        std::string key;
    };
    const std::vector<Case> cases = {
        {6, "server:1"},
        {-1, ""},
        {4, ""},
        {4, "server:abc"},
        {4, "server:99999999999999999999"},
        {2, "server:"},
        {1, ":0"},
        {5, " server:1"},
        {4, "server:1\nserver:2"},
        {4, "Server:1"},
        {4, "site:1"},
        {2, "server:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.key);
        Keys keys = some;
        EXPECT_FALSE(apply_view_action(keys, c.code, c.key));
        EXPECT_EQ(keys, some);
    }
}

TEST(ConnectionsViewActions, KeyListsJoinInByteOrder) {
    EXPECT_EQ(join_key_list({}), "");
    // server:10 sorts before server:9, byte by byte.
    EXPECT_EQ(join_key_list({"server:9", "server:10", "domain:1"}),
              "domain:1\nserver:10\nserver:9");
}

// The refused values begin directly outside the accepted range, at -1 and 6.
TEST(BusinessSortKeys, OnlyKeysOfTheThreeColumnsCount) {
    for (const std::int32_t key : {0, 1, 4, 5})
        EXPECT_TRUE(is_business_sort_key(key)) << key;
    for (const std::int32_t key : {-1, 6, 7, 17, 1000})
        EXPECT_FALSE(is_business_sort_key(key)) << key;
}

class SourcesCacheTest : public test::OperationsFixture {};

// The steps build on one another: each generation is compared with the one before it, so their
// order matters. Comparing the returned handles makes sense only while nothing has been read anew;
// from the first write on, the test goes by generations.
TEST_F(SourcesCacheTest, ReadsAgainOnlyAfterAWriteOrForTheOtherBusinessList) {
    add_business("Acme");
    ConnectionsSourcesCache cache;
    auto first = cache.read(store(), false);
    ASSERT_TRUE(first);
    ASSERT_EQ((*first)->table_businesses.size(), 1u);
    const std::uint64_t first_generation = cache.generation();

    // Nothing written: the same reads come back.
    auto again = cache.read(store(), false);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ((*again)->table_businesses.size(), 1u);
    EXPECT_EQ(cache.generation(), first_generation);

    // New reads may well sit where the old ones did: only the generation tells them apart.
    add_business("Beta");
    auto after_write = cache.read(store(), false);
    ASSERT_TRUE(after_write);
    EXPECT_EQ((*after_write)->table_businesses.size(), 2u);
    const std::uint64_t write_generation = cache.generation();
    EXPECT_NE(write_generation, first_generation);

    auto hidden = cache.read(store(), true);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE((*hidden)->table_businesses.empty());
    EXPECT_NE(cache.generation(), write_generation);

    const std::uint64_t before_clear = cache.generation();
    // Clearing changes the generation at once, before anything is read again, so whoever remembers
    // the old number notices that it is out of date.
    cache.clear();
    EXPECT_NE(cache.generation(), before_clear);
    ASSERT_TRUE(cache.read(store(), true));
    EXPECT_NE(cache.generation(), before_clear) << "the same reads, but of a store used afresh";

    // A failed read keeps nothing: the next read after the repair reads again.
    run("INSERT INTO operational_inventory (kind, data) VALUES (0, 'not json')");
    EXPECT_FALSE(cache.read(store(), false));
    run("DELETE FROM operational_inventory");
    auto repaired = cache.read(store(), false);
    ASSERT_TRUE(repaired);
    EXPECT_EQ((*repaired)->table_businesses.size(), 2u);
}

/// The cache over a store on disk, the only kind that can be read ahead.
class SourcesReadAheadTest : public test::OperationsFixture {
  protected:
    void SetUp() override {
        auto opened = open_store_in(m_dir.path());
        ASSERT_TRUE(opened) << error_message(opened.error());
        m_disk.emplace(std::move(*opened));
    }
    // The fixture's helpers write through store(), so this override sends their rows to the file.
    // It may be used only after SetUp has filled m_disk.
    Store& store() override { return *m_disk; }

    static std::vector<std::string> business_names(const ConnectionsSources& sources) {
        std::vector<std::string> names;
        for (const BusinessTableEntry& business : sources.table_businesses)
            names.push_back(business.name);
        return names;
    }

    // Declared before the store, and so destroyed after it: the store is closed before its
    // directory object goes.
    test::TempDir m_dir;
    std::optional<Store> m_disk;
};

TEST_F(SourcesReadAheadTest, WhatWasReadAheadIsServedWhileTheStoreWritesNothing) {
    add_business("Acme");
    // Another file takes the store's name. The store's own connection keeps reading the file
    // it opened; only a read ahead, which opens the name anew, can see the other one.
    test::TempDir other_dir;
    {
        // The inner block closes this second store before its file is moved.
        auto other = open_store_in(other_dir.path());
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->db().exec("INSERT INTO businesses (name) VALUES ('Other')"));
    }
    // The store's log holds its commits until it is folded into the file; folded now, the
    // file that takes the name is read without them.
    ASSERT_TRUE(store().fold_log_into_file());
    std::filesystem::rename(other_dir / "norva.db", *store().database_path());

    ConnectionsSourcesCache cache;
    ASSERT_TRUE(cache.read_ahead(store()));
    auto read = cache.read(store(), false);
    ASSERT_TRUE(read) << error_message(read.error());
    // Acme would mean that the store's own connection had been read; only the result of the read
    // ahead can contain Other.
    EXPECT_EQ(business_names(**read), std::vector<std::string>{"Other"});
}

TEST_F(SourcesReadAheadTest, AWriteOrTheOtherListMeansAReadNow) {
    add_business("Acme");
    add_business("Gone", "", "", true);
    {
        // The read ahead has read and waits to hand over while the store writes: what it read
        // is stale.
        std::promise<void> read_done;
        // The two promises fix the order between the threads: the hook reports that the read is
        // done, the test writes Beta, and only then may the hook return. The promises are declared
        // before the cache and so outlive it, which the hook's reference to read_done needs. A
        // promise can be set only once, so the hook must not run twice.
        std::promise<void> written;
        // A shared future can be copied into the hook, where a plain future could only be moved.
        std::shared_future<void> may_finish = written.get_future().share();
        ConnectionsSourcesCache cache;
        cache.set_read_ahead_hook([&read_done, may_finish] {
            read_done.set_value();
            may_finish.wait();
        });
        ASSERT_TRUE(cache.read_ahead(store()));
        read_done.get_future().wait();
        add_business("Beta");
        written.set_value();
        auto read = cache.read(store(), false);
        ASSERT_TRUE(read);
        EXPECT_EQ(business_names(**read), (std::vector<std::string>{"Acme", "Beta"}));
    }
    // The read ahead fetches the active businesses, so a request for the hidden list cannot be
    // served from it and reads the store.
    ConnectionsSourcesCache cache;
    ASSERT_TRUE(cache.read_ahead(store()));
    auto hidden = cache.read(store(), true);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(business_names(**hidden), std::vector<std::string>{"Gone"});
}

// The first refusal is due to a read ahead already under way, the second to sources already kept.
// A store in memory is refused because there is no file to open a second time, yet it can be read
// as usual.
TEST_F(SourcesReadAheadTest, StartsOnlyForAFileWithNothingKeptOrUnderWay) {
    ConnectionsSourcesCache cache;
    ASSERT_TRUE(cache.read_ahead(store()));
    EXPECT_FALSE(cache.read_ahead(store()));
    ASSERT_TRUE(cache.read(store(), false));
    EXPECT_FALSE(cache.read_ahead(store()));
    // Another store in use: the next one may be read ahead again, and one under way is dropped.
    cache.clear();
    EXPECT_TRUE(cache.read_ahead(store()));
    cache.clear();
    add_business("Acme");
    auto read = cache.read(store(), false);
    ASSERT_TRUE(read);
    EXPECT_EQ(business_names(**read), std::vector<std::string>{"Acme"});

    auto demo = open_memory_store();
    ASSERT_TRUE(demo);
    ConnectionsSourcesCache demo_cache;
    EXPECT_FALSE(demo_cache.read_ahead(*demo));
    EXPECT_TRUE(demo_cache.read(*demo, false));
}

TEST_F(SourcesReadAheadTest, AFailedReadAheadLeavesTheReadToReportOrSucceed) {
    add_business("Acme");
    run("INSERT INTO operational_inventory (kind, data) VALUES (0, 'not json')");
    ConnectionsSourcesCache cache;
    // True means only that the read ahead was started. Its failure comes to light in the read that
    // follows, and it is not kept: after the repair the same cache reads again.
    ASSERT_TRUE(cache.read_ahead(store()));
    EXPECT_FALSE(cache.read(store(), false));
    run("DELETE FROM operational_inventory");
    auto repaired = cache.read(store(), false);
    ASSERT_TRUE(repaired);
    EXPECT_EQ(business_names(**repaired), std::vector<std::string>{"Acme"});
}

TEST_F(SourcesReadAheadTest, RowsAnotherProgramWroteAreReadAgain) {
    add_business("Acme");
    ConnectionsSourcesCache cache;
    ASSERT_TRUE(cache.read(store(), false));

    // This write does not go through the store object, so the cache cannot rely on the store's own
    // writes alone to tell that its sources are stale.
    EXPECT_EQ(test::write_from_outside(*store().database_path(),
                                       "INSERT INTO businesses (name) VALUES ('Outside')"),
              0);

    auto read = cache.read(store(), false);
    ASSERT_TRUE(read);
    EXPECT_EQ(business_names(**read), (std::vector<std::string>{"Acme", "Outside"}));
}

} // namespace
} // namespace norva
