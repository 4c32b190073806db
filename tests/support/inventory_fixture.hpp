/*
 * Gives the inventory tests an in-memory store, a fake credential protector and short helpers for
 * adding and reading rows. Entries go through `save_inventory_record`, so its rules apply to them,
 * while servers and filler rows are inserted with plain SQL. The value-returning helpers record a
 * failure and return a fallback, so a test runs on to its own checks.
 */
#pragma once

#include "base/json_records.hpp"
#include "db/store.hpp"
#include "inventory/access_account.hpp"
#include "inventory/inventory.hpp"
#include "support/fake_credential_protector.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva::test {

/// The inventory filled up to `entries` entries with filler rows, half of them hidden (hidden
/// ones count towards the limit too).
inline void fill_inventory(Store& store, std::int64_t entries) {
    // Only the shortfall is inserted: with 3 rows present and `entries` 10, `i` runs from 1 to 7
    // and the odd ones are hidden. `entries` must exceed the present count, because the recursion
    // yields its first row before testing the limit.
    const std::int64_t now =
        store.db().query_int("SELECT count(*) FROM operational_inventory").value();
    ASSERT_TRUE(store.db().run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < ?1) INSERT INTO operational_inventory (kind, data, "
                               "hidden) SELECT 0, '{\"name\":\"filler\"}', i % 2 FROM n",
                               entries - now));
}

/// What a refusal says: a store rule's own text, otherwise the user message.
inline std::string refusal_text(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

// Success gives an empty string, so a test can compare accepted and refused calls in one table of
// expected texts.
template <typename T> std::string outcome(const std::expected<T, AppError>& result) {
    return result ? std::string() : refusal_text(result.error());
}

/// The account sealed as a save stores it, by the protector installed now.
inline std::vector<std::uint8_t> sealed_account(std::string_view user, std::string_view secret) {
    // Sealing depends on the installed protector, so a `FakeCredentialScope` must be alive here
    // and when the blob is opened.
    auto blob = seal_access_account(platform::SecretBytes(user), platform::SecretBytes(secret));
    EXPECT_TRUE(blob) << error_message(blob.error());
    return blob.value_or(std::vector<std::uint8_t>{});
}

/// An in-memory store with the fake credential protector installed, and short ways to add
/// servers and entries.
class InventoryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << refusal_text(opened.error());
        m_store.emplace(std::move(*opened));
    }

    Store& store() { return *m_store; }
    sql::Db& db() { return m_store->db(); }

    /// A server written directly, so no pending services appear beside it.
    std::int64_t add_server(const std::string& name, const std::string& ip = "10.0.0.1",
                            bool hidden = false) {
        // The CASE has no ELSE, so a server that is not hidden gets a NULL `archived_at`.
        EXPECT_TRUE(db().run("INSERT INTO server_records (name, purpose, ip_address, ports, "
                             "archived_at) VALUES (?1, 'web', ?2, '22', "
                             "CASE WHEN ?3 THEN CURRENT_TIMESTAMP END)",
                             name, ip, hidden));
        return db().last_insert_rowid();
    }

    static Details named(const std::string& name) {
        Details d;
        d.name = name;
        return d;
    }

    Result<std::int64_t> save(std::int64_t id, std::int32_t kind, const Details& details,
                              std::vector<std::int64_t> hosts = {},
                              const CredentialChange& credentials = KeepCredentials{}) {
        // An id of 0 adds a new entry; another id edits that one. Credentials stay as they are
        // unless a change is passed.
        return save_inventory_record(store(), id, kind, details, hosts, credentials, std::nullopt);
    }

    std::int64_t add(std::int32_t kind, const Details& details,
                     std::vector<std::int64_t> hosts = {}) {
        auto id = save(0, kind, details, std::move(hosts));
        EXPECT_TRUE(id) << refusal_text(id.error());
        return id.value_or(0);
    }
    std::int64_t add_service(const std::string& name, std::vector<std::int64_t> hosts = {}) {
        // Kind 0 is a service; `add_domain` uses kind 1.
        return add(0, named(name), std::move(hosts));
    }
    std::int64_t add_domain(const std::string& name, const std::string& parent = "") {
        Details d = named(name);
        d.parent = parent;
        return add(1, d);
    }

    std::int64_t count(const std::string& sql) {
        auto n = db().query_int(sql);
        EXPECT_TRUE(n);
        // No count can be -1, so a failed query is not mistaken for an empty table.
        return n.value_or(-1);
    }
    std::string text_of(const std::string& sql, std::int64_t id) {
        auto t = db().query_text(sql, id);
        EXPECT_TRUE(t) << sql;
        return t.value_or("<no row>");
    }
    Details stored_details(std::int64_t id) {
        // Parses the stored JSON afresh, so a test compares what was written and not the `Details`
        // it passed in.
        auto d = parse_details(text_of("SELECT data FROM operational_inventory WHERE id = ?1", id));
        EXPECT_TRUE(d);
        return d.value_or(Details{});
    }

    // Declared before the store, so the fake is in place before `SetUp` opens it and is removed
    // only after the store is destroyed.
    FakeCredentialScope m_credentials;

  private:
    std::optional<Store> m_store;
};

} // namespace norva::test
