#include "db/store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace norva {
namespace {

namespace fs = std::filesystem;

/// A store at this build's schema holding a table, `filler`, that nothing of the program reads,
/// whose one page is made unreadable when `damaged`: the file opens, and only SQLite's check of
/// every page finds the damage.
fs::path make_store(const test::TempDir& temp, bool damaged) {
    const fs::path data = temp / "data";
    const fs::path database = data / "norva.db";
    std::int64_t page_size = 0;
    std::int64_t root = 0;
    {
        Store store = open_store_in(data).value();
        EXPECT_TRUE(store.db().exec("CREATE TABLE filler (id INTEGER PRIMARY KEY, body BLOB);"
                                    "INSERT INTO filler (body) VALUES (zeroblob(200));"));
        page_size = store.db().query_int("PRAGMA page_size").value();
        root = store.db()
                   .query_int("SELECT rootpage FROM sqlite_schema WHERE name = 'filler'")
                   .value();
    }
    if (damaged) {
        std::string bytes = test::read_file(database);
        // No b-tree page is of kind 0.
        bytes[static_cast<std::size_t>((root - 1) * page_size)] = '\0';
        test::write_file(database, bytes);
    }
    return data;
}

Status save_a_tag(Store& store) {
    return store.db().run(
        "INSERT INTO managed_tags (label, color, position) VALUES (?, 'green', 99)", "checked");
}

// A store opened to be checked later takes its saves only once the check has passed, whoever
// runs it: a thread of its own before the save, or the save itself, which then neither waits
// for ever nor writes unchecked.
TEST(StoreDamageCheck, ASaveWaitsForTheVerdictWhoeverRunsTheCheck) {
    struct Case {
        const char* name;
        bool damaged;
        bool checked_on_a_thread;
    };
    const Case cases[] = {
        {"whole, checked on a thread", false, true},
        {"whole, checked by the save", false, false},
        {"damaged, checked on a thread", true, true},
        {"damaged, checked by the save", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const fs::path data = make_store(temp, c.damaged);
        Store store = open_store_in(data, DamageCheck::AfterOpen).value();
        std::optional<StoreDamageCheck> check = store.take_damage_check();
        ASSERT_TRUE(check.has_value());
        EXPECT_FALSE(store.take_damage_check().has_value()) << "given out once";
        EXPECT_FALSE(store.refusal().has_value())
            << "no verdict before the check: "
            << (store.refusal() ? error_structured(*store.refusal()) : "");
        if (c.checked_on_a_thread) {
            Status verdict;
            std::thread([&] { verdict = check->run(); }).join();
            EXPECT_EQ(verdict.has_value(), !c.damaged);
        }

        const Status saved = save_a_tag(store);
        if (c.damaged) {
            ASSERT_FALSE(saved.has_value());
            EXPECT_TRUE(saved.error().is<errors::StoreDamaged>()) << error_message(saved.error());
            ASSERT_TRUE(store.refusal().has_value());
            EXPECT_TRUE(store.refusal()->is<errors::StoreDamaged>());
        } else {
            EXPECT_TRUE(saved.has_value()) << error_structured(saved.error());
            EXPECT_FALSE(store.refusal().has_value());
        }
        // The check runs once: asked again, it says the same.
        EXPECT_EQ(check->run().has_value(), !c.damaged);
    }
}

// Checked at open, as every caller but the window's start asks: a damaged file does not open,
// and nothing is left to check.
TEST(StoreDamageCheck, AStoreCheckedAtOpenHasNoCheckLeft) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        test::TempDir temp;
        const fs::path data = make_store(temp, damaged);
        Result<Store> opened = open_store_in(data);
        ASSERT_EQ(opened.has_value(), !damaged);
        if (opened)
            EXPECT_FALSE(opened->take_damage_check().has_value());
        else
            EXPECT_TRUE(opened.error().is<errors::StoreDamaged>());
    }
    Store memory = open_memory_store().value();
    EXPECT_FALSE(memory.take_damage_check().has_value()) << "a store without a file";
}

} // namespace
} // namespace norva
