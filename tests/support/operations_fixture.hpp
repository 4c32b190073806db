/*
 * Fills a store with rows for the relationship and connection tests through direct INSERTs, so a
 * test can set up states without going through the save functions and their checks. Every writer
 * reaches the database through `db()`, which asks the virtual `store()`, so overriding that one
 * method redirects them all. The `add_` functions for servers, entries, businesses and links
 * return the new row's id, which later calls take as a host, source or target.
 */
#pragma once

#include "base/json_records.hpp"
#include "db/store.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace norva::test {

/// An in-memory store with plain-SQL writers for the servers, inventory entries, hosts,
/// businesses and links that the relationship and connection tests read back.
class OperationsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = open_memory_store();
        ASSERT_TRUE(store) << error_message(store.error());
        // Fills the fixture's own store even when a derived class overrides `store()`; the writers
        // then simply do not use it.
        m_store.emplace(std::move(*store));
    }

    /// The store the writers write to; a fixture that hands a store of its own to the code
    /// under test (a window's workspace) answers with that one.
    virtual Store& store() { return *m_store; }
    sql::Db& db() { return store().db(); }

    // For SQL without parameters. A failed ASSERT here leaves only this function: the failure is
    // recorded, but the calling test carries on.
    void run(const std::string& sql) {
        auto done = db().exec(sql);
        ASSERT_TRUE(done) << error_message(done.error());
    }

    std::int64_t add_server(const std::string& name, const std::string& ip,
                            const std::string& purpose = "web", bool hidden = false,
                            const std::string& ports = "22") {
        // The new server goes to the end: the highest position plus one, hidden servers included.
        // On an empty table coalesce gives -1, so the first server gets 0.
        auto done = db().run("INSERT INTO server_records (name, purpose, ip_address, ports, tags, "
                             "position, archived_at) VALUES (?1, ?2, ?3, ?4, '', "
                             "(SELECT coalesce(max(position), -1) + 1 FROM server_records), "
                             "CASE WHEN ?5 THEN CURRENT_TIMESTAMP END)",
                             name, purpose, ip, ports, hidden);
        EXPECT_TRUE(done) << error_message(done.error());
        // Must be read before another insert on this connection. Inserts made by a trigger do not
        // disturb it, because SQLite restores the value when the trigger ends.
        return db().last_insert_rowid();
    }

    std::int64_t add_entry(std::int32_t kind, const Details& details, bool hidden = false) {
        // An entry is hidden by a flag of its own, unlike servers and businesses, where a time in
        // `archived_at` does it. The details are stored as JSON in one column.
        auto done = db().run("INSERT INTO operational_inventory (kind, data, hidden) "
                             "VALUES (?1, ?2, ?3)",
                             kind, serialize_details(details), hidden);
        EXPECT_TRUE(done) << error_message(done.error());
        return db().last_insert_rowid();
    }

    // The defaults describe an ordinary HTTPS service, so a test names a protocol or port only
    // when it matters.
    std::int64_t add_service(const std::string& name, const std::string& protocol = "HTTPS",
                             const std::string& ports = "443", bool hidden = false) {
        Details details;
        details.name = name;
        details.protocol = protocol;
        details.ports = ports;
        return add_entry(0, details, hidden);
    }

    std::int64_t add_domain(const std::string& name, const std::string& parent = "",
                            const std::string& cdn = "", bool hidden = false) {
        // An empty `parent` or `cdn` means none; both are names kept in the details, not ids of
        // other rows.
        Details details;
        details.name = name;
        details.parent = parent;
        details.cdn = cdn;
        return add_entry(1, details, hidden);
    }

    /// A host row; its trigger also adds the `hosted_on` / `origin_on` link.
    void add_host(std::int64_t entry_id, std::int64_t server_id) {
        // Both rows must already exist under these ids. Because the trigger adds the link, calling
        // `add_link` for the same pair as well would write it a second time.
        auto done = db().run("INSERT INTO operational_hosts (inventory_id, server_id) "
                             "VALUES (?1, ?2)",
                             entry_id, server_id);
        ASSERT_TRUE(done) << error_message(done.error());
    }

    std::int64_t add_business(const std::string& name, const std::string& tags = "",
                              const std::string& notes = "", bool hidden = false) {
        // Leaving `hidden` false makes the CASE yield NULL, which marks the business as active.
        auto done = db().run("INSERT INTO businesses (name, tags, notes, archived_at) "
                             "VALUES (?1, ?2, ?3, CASE WHEN ?4 THEN CURRENT_TIMESTAMP END)",
                             name, tags, notes, hidden);
        EXPECT_TRUE(done) << error_message(done.error());
        return db().last_insert_rowid();
    }

    /// A link row as it is stored, without the inventory effects a link save would have.
    std::int64_t add_link(const std::string& source_type, std::int64_t source_id,
                          const std::string& relation, const std::string& target_type,
                          std::int64_t target_id) {
        // The relation is bound last although it is the third argument, matching the column order
        // of the statement. Source and target are not interchangeable: a link is stored in one
        // direction.
        auto done = db().run("INSERT INTO resource_links (source_type, source_id, target_type, "
                             "target_id, relation_type) VALUES (?1, ?2, ?3, ?4, ?5)",
                             source_type, source_id, target_type, target_id, relation);
        EXPECT_TRUE(done) << error_message(done.error());
        return db().last_insert_rowid();
    }

    /// The id of a stored link, 0 when there is none.
    std::int64_t link_id(const std::string& source_type, std::int64_t source_id,
                         const std::string& relation, const std::string& target_type,
                         std::int64_t target_id) {
        // The inner SELECT gives NULL when no link matches and coalesce turns that into 0, so the
        // query returns a row either way and an error stays distinct from "no link". SQLite's
        // automatic ids start at 1, so 0 is free for this. All five values must match, including
        // the direction.
        auto id = db().query_int("SELECT coalesce((SELECT id FROM resource_links WHERE "
                                 "source_type = ?1 AND source_id = ?2 AND target_type = ?3 AND "
                                 "target_id = ?4 AND relation_type = ?5), 0)",
                                 source_type, source_id, target_type, target_id, relation);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }

  private:
    std::optional<Store> m_store;
};

} // namespace norva::test
