// Saving an inventory entry from the record editor.

#include "base/json_records.hpp"
#include "base/text.hpp"
#include "businesses/businesses.hpp"
#include "inventory/access_account.hpp"
#include "inventory/details_validation.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_queries.hpp"
#include "platform/secret_bytes.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kTooManyHostsMessage = "Choose at most 100 hosting servers";
constexpr std::string_view kAncestorMessage = "A domain cannot contain its own ancestor";
constexpr std::string_view kOwnParentMessage = "A domain cannot be its own parent";
constexpr std::string_view kTooLargeMessage = "Combined metadata is too large";
constexpr std::string_view kHostGoneMessage = "A hosting server is hidden or no longer exists";
constexpr std::string_view kRecordGoneMessage =
    "Record is hidden, missing, or has a different type";
constexpr std::string_view kLimitMessage = "Inventory is limited to 5000 records";
constexpr std::string_view kDomainAccountMessage = "Credentials belong to service records";
constexpr std::string_view kBadAccountMessage = "Invalid protected account data";
constexpr std::string_view kHiddenBusinessMessage =
    "A hidden business has this name; restore it or choose another business";

AppError refusal(std::string_view text) {
    return invalid(std::string(text));
}

/// The business named in the record, added when no business has the name yet. A name only a
/// hidden business has is refused: the unique index keeps a second one from being added.
Result<std::optional<std::int64_t>> resolve_business(sql::Db& db, const std::string& name) {
    // An empty name means no owner, and no business is added for it.
    if (name.empty())
        return std::optional<std::int64_t>{};
    // Inserting first lets the lookup below serve both a new and a known name.
    NORVA_CHECK(db.run("INSERT INTO businesses (name) VALUES (?1) ON CONFLICT DO NOTHING", name));
    NORVA_TRY(const auto id, find_active_business_id(db, name));
    if (!id)
        return fail(conflict(std::string(kHiddenBusinessMessage)));
    return id;
}

// A new entry comes with id 0 and hosts nothing yet, so only servers that are not archived pass
// for it.
Status check_hosts(sql::Db& db, std::int64_t entry_id, std::span<const std::int64_t> hosts) {
    for (const std::int64_t server_id : hosts) {
        // A hidden server may stay on an entry it already hosts, but cannot be added.
        NORVA_TRY(const bool usable,
                  db.query_bool("SELECT EXISTS (SELECT 1 FROM server_records WHERE id = ?1 AND "
                                "(archived_at IS NULL OR EXISTS (SELECT 1 FROM operational_hosts "
                                "WHERE inventory_id = ?2 AND server_id = ?1)))",
                                server_id, entry_id));
        if (!usable)
            return fail(refusal(kHostGoneMessage));
    }
    return {};
}

// Gives the ids the form query_entry_hosts returns, so that order and repeats do not count as a
// change: 7, 3, 7 becomes 3, 7.
std::vector<std::int64_t> sorted_unique(std::span<const std::int64_t> ids) {
    std::vector<std::int64_t> sorted(ids.begin(), ids.end());
    std::ranges::sort(sorted);
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// Keep leaves the column alone, clear sets it to NULL for either kind, and replace is accepted
// only for a service and only when the blob opens as an account. These are updates by id, so the
// entry's row must already exist.
Status write_credentials(sql::Db& db, std::int64_t id, std::int32_t kind,
                         const CredentialChange& change) {
    if (std::holds_alternative<KeepCredentials>(change))
        return {};
    if (std::holds_alternative<ClearCredentials>(change))
        return db.run("UPDATE operational_inventory SET credentials = NULL WHERE id = ?1", id);

    const auto& blob = std::get<ReplaceCredentials>(change).protected_blob;
    if (kind != kServiceKind)
        return fail(refusal(kDomainAccountMessage));
    auto account = open_access_account(blob);
    if (!account)
        return fail(account.error().is<errors::InvalidImport>() ? account.error()
                                                                : refusal(kBadAccountMessage));
    // Only the shape was needed; the opened account goes before the blob is stored.
    platform::wipe(std::span<char>(account->user_name.data(), account->user_name.size()));
    account->secret.clear();
    // What is stored is the blob as it came in, still protected, not the opened account.
    return db.run("UPDATE operational_inventory SET credentials = ?1 WHERE id = ?2",
                  std::span<const std::uint8_t>(blob), id);
}

Status write_hosts(sql::Db& db, std::int64_t id, std::span<const std::int64_t> hosts) {
    // Rows missing from the new list go first and the others stay untouched. For an empty list
    // json_each yields no value, so every host row of the entry goes.
    NORVA_CHECK(db.run("DELETE FROM operational_hosts WHERE inventory_id = ?1 AND server_id NOT IN "
                       "(SELECT value FROM json_each(?2))",
                       id, serialize_id_list(hosts)));
    // OR IGNORE passes over servers already stored and repeats in the list: with 3, 7 stored and
    // 7, 9 wanted, the delete removes 3 and this adds only 9.
    for (const std::int64_t server_id : hosts)
        NORVA_CHECK(db.run("INSERT OR IGNORE INTO operational_hosts (inventory_id, server_id) "
                           "VALUES (?1, ?2)",
                           id, server_id));
    return {};
}

/// Keep the entry's owner and parent links as the record says. A link that already says the
/// right thing is left alone, so it keeps its id, notes and creation time and writes no
/// history; only the ones that differ are removed or added.
Status write_owner_links(sql::Db& db, const char* type, std::int64_t id,
                         std::optional<std::int64_t> business_id,
                         std::optional<std::int64_t> parent_id) {
    // IS NOT treats NULL as a value, which a plain <> would not: without a business ?3 is NULL,
    // every source_id differs from it, and all owner links go. With owner 4 stored and 9 wanted,
    // link 4 is removed here and 9 is added below.
    NORVA_CHECK(db.run("DELETE FROM resource_links WHERE target_type = ?1 AND target_id = ?2 AND "
                       "((source_type = 'business' AND relation_type = 'owns' "
                       "AND source_id IS NOT ?3) OR "
                       "(source_type = 'domain' AND relation_type = 'contains' "
                       "AND source_id IS NOT ?4))",
                       type, id, business_id, parent_id));
    if (business_id)
        NORVA_CHECK(db.run("INSERT OR IGNORE INTO resource_links "
                           "(source_type, source_id, target_type, target_id, relation_type) "
                           "VALUES ('business', ?1, ?2, ?3, 'owns')",
                           *business_id, type, id));
    // The target type is fixed as 'domain' because the save sets a parent id for domains only.
    if (parent_id)
        NORVA_CHECK(db.run("INSERT OR IGNORE INTO resource_links "
                           "(source_type, source_id, target_type, target_id, relation_type) "
                           "VALUES ('domain', ?1, 'domain', ?2, 'contains')",
                           *parent_id, id));
    return {};
}

} // namespace

// Id 0 adds an entry, any other id updates a visible entry of the same kind. Names are resolved
// first, then the data is built and checked, then the row is written, and last the tables that
// need its id. One transaction covers it all, so a refusal after resolve_business returns before
// the commit and the business it may have added is not committed.
Result<std::int64_t>
save_inventory_record(Store& store, std::int64_t id, std::int32_t kind, Details details,
                      std::span<const std::int64_t> host_server_ids,
                      const CredentialChange& credentials,
                      const std::optional<ResponsibilityRecord>& responsibility) {
    NORVA_CHECK(validate_details(details, kind));
    // The raw list is counted, so repeats use up the limit as well.
    if (host_server_ids.size() > kMaxHostServers)
        return fail(refusal(kTooManyHostsMessage));

    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));

    NORVA_TRY(const std::optional<std::int64_t> business_id,
              resolve_business(db, details.business));
    std::optional<std::int64_t> parent_id;
    // A parent name that matches no visible domain is no error: parent_id stays empty and the text
    // is kept in the data.
    if (kind == kDomainKind && !details.parent.empty()) {
        NORVA_TRY(parent_id, find_parent_domain_id(db, details.parent, id));
    }
    // The stored spelling of the business replaces the typed one, so the data agrees with the
    // linked row.
    if (business_id) {
        NORVA_TRY(details.business, query_business_name(db, *business_id));
    }
    if (parent_id) {
        // The walk starts at the new parent and looks for the entry being saved. If 3 lies under 2
        // and 2 under 1, giving 1 the parent 3 walks 3, 2, 1, meets 1 and is refused.
        NORVA_TRY(const bool cycle, domain_has_ancestor(db, *parent_id, id));
        if (cycle)
            return fail(refusal(kAncestorMessage));
        NORVA_TRY(details.parent, query_inventory_name(db, *parent_id));
    }
    // The lookup skips the entry itself, so a domain naming itself arrives here without a parent
    // id and only the text shows it. Another domain with the same name is refused as parent too.
    if (kind == kDomainKind && !details.parent.empty() &&
        text::ascii_iequals(details.parent, details.name))
        return fail(refusal(kOwnParentMessage));

    // Serialized only after the business and parent names have been replaced, since this text is
    // measured, compared with the stored data and written.
    const std::string data = serialize_details(details);
    if (data.size() > kDetailsMaxBytes)
        return fail(refusal(kTooLargeMessage));
    // Must run before write_hosts, because a hidden server is accepted on the strength of the host
    // rows still stored.
    NORVA_CHECK(check_hosts(db, id, host_server_ids));

    if (id != 0) {
        auto stored = query_inventory_data(db, id, kind);
        if (!stored)
            return fail(refusal(kRecordGoneMessage));
        NORVA_TRY(const std::vector<std::int64_t> old_hosts, query_entry_hosts(db, id));
        // Hosts live in their own table, so a change of hosts has to be detected apart from the
        // data. Stored 3, 7 against a given 7, 3, 7 is no change.
        const bool changed = *stored != data || old_hosts != sorted_unique(host_server_ids);
        // A changed entry loses its verification date; saving the same content again keeps it. The
        // WHERE clause repeats kind and hidden so that only a visible entry of this kind is
        // written.
        NORVA_CHECK(db.run("UPDATE operational_inventory SET data = ?1, business_id = ?2, "
                           "parent_domain_id = ?3, "
                           "verified_at = CASE WHEN ?4 THEN NULL ELSE verified_at END "
                           "WHERE id = ?5 AND kind = ?6 AND hidden = 0",
                           data, business_id, parent_id, changed, id, kind));
        if (db.changes() != 1)
            return fail(refusal(kRecordGoneMessage));
    } else {
        // Only adding is limited, so existing entries can still be edited when the inventory is
        // full. Hidden entries count too.
        NORVA_TRY(const std::int64_t count, count_inventory(db));
        if (count >= kInventoryLimit)
            return fail(refusal(kLimitMessage));
        NORVA_CHECK(db.run("INSERT INTO operational_inventory "
                           "(kind, data, business_id, parent_domain_id) VALUES (?1, ?2, ?3, ?4)",
                           kind, data, business_id, parent_id));
        // Read straight after the insert, because the host and link inserts below would replace
        // the connection's last row id.
        id = db.last_insert_rowid();
    }

    NORVA_CHECK(write_credentials(db, id, kind, credentials));
    NORVA_CHECK(write_hosts(db, id, host_server_ids));
    const char* type = inventory_resource_type(kind);
    NORVA_CHECK(write_owner_links(db, type, id, business_id, parent_id));
    // Child domains keep a copy of this domain's name in their data, so a rename is carried over
    // to them. IS NOT also catches a child whose parent text is missing, and leaves children that
    // already agree unwritten.
    if (kind == kDomainKind)
        NORVA_CHECK(
            db.run("UPDATE operational_inventory "
                   "SET data = json_set(data, '$.parent', ?1) "
                   "WHERE parent_domain_id = ?2 AND json_extract(data, '$.parent') IS NOT ?1",
                   details.name, id));
    NORVA_CHECK(save_asset_context(db, type, id, responsibility));
    NORVA_CHECK(tx.commit());
    return id;
}

} // namespace norva
