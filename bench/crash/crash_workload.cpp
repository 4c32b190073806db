/*
 * Saves a random mix of records through the program's own save functions and later counts which of
 * them the database does not hold whole. Within one child, the first `save_one` finds or adds the
 * host and loads the counts and service ids left by earlier children; after that the workload
 * keeps these figures up to date in memory. Each save returns a kind and an id, and these are all
 * that the checking half needs. `count_missing` picks a query by kind, and that query must give
 * exactly 1 for a whole record, so a change to what a save writes needs the matching change in its
 * query.
 */
#include "crash_workload.hpp"

#include "inventory/inventory.hpp"
#include "inventory/service_relations.hpp"
#include "servers/servers.hpp"
#include "work/work_items.hpp"

#include <algorithm>
#include <string>

namespace norva::crash {

namespace {

// A later child finds the host by this exact name, so all rounds share one server.
constexpr std::string_view kHostName = "crash-host.example";
/// Room the workload leaves below the inventory and relation limits.
constexpr std::int64_t kHeadroom = 50;
/// Known services a child keeps for relations.
constexpr std::size_t kKnownServices = 400;

// Each query takes the record's id as its only parameter and gives 1 for a whole record.
const char* kind_check(RecordKind kind) {
    switch (kind) {
    case RecordKind::Server:
        return "SELECT count(*) FROM server_records WHERE id = ?1";
    // The join gives one row per host. It counts 1 because `save_service` gives an entry exactly
    // one host; with two hosts a whole entry would be taken for missing.
    case RecordKind::InventoryEntry:
        // The entry and its host row are written in one transaction.
        return "SELECT count(*) FROM operational_inventory AS i JOIN operational_hosts AS h "
               "ON h.inventory_id = i.id WHERE i.id = ?1";
    // The link is found by its ends and type. The words in the CASE must follow the relation kinds
    // 0 to 3 that `save_relation` draws.
    case RecordKind::Relation:
        // The relation and its mirrored link are written in one transaction.
        return "SELECT count(*) FROM operational_relations AS r JOIN resource_links AS l "
               "ON l.source_type = 'service' AND l.source_id = r.source_id "
               "AND l.target_type = 'service' AND l.target_id = r.target_id "
               "AND l.relation_type = CASE r.kind WHEN 0 THEN 'depends_on' "
               "WHEN 1 THEN 'replicates_to' WHEN 2 THEN 'fails_over_to' ELSE 'balances_to' END "
               "WHERE r.id = ?1";
    // The AND turns both conditions into 0 or 1, so an item with two or four steps gives 0, just
    // like an absent one.
    case RecordKind::WorkItem:
        // A new item and its three starter steps are written in one transaction.
        return "SELECT EXISTS (SELECT 1 FROM work_items WHERE id = ?1) AND "
               "(SELECT count(*) FROM checklist_items WHERE work_item_id = ?1) = 3";
    }
    return "SELECT 0";
}

} // namespace

const char* kind_word(RecordKind kind) {
    switch (kind) {
    case RecordKind::Server:
        return "servers";
    case RecordKind::InventoryEntry:
        return "inventory entries";
    case RecordKind::Relation:
        return "service relations";
    case RecordKind::WorkItem:
        return "work items";
    }
    return "?";
}

Result<SavedRecord> Workload::save_one() {
    ++m_counter;
    // Zero means this child has not prepared yet. If the host already exists, nothing was saved by
    // preparing, and the call goes on to save a record below.
    if (m_host_id == 0) {
        NORVA_TRY(const bool added, prepare_host());
        if (added)
            return SavedRecord{RecordKind::Server, 0, m_host_id};
    }
    // Draws 0 to 3 save a service, 4 to 6 a relation and 7 to 9 a work item. A service draw near
    // the inventory limit tries a relation next, and a relation that cannot be saved gives way to
    // a work item, which has no such condition.
    const int pick = static_cast<int>(m_random() % 10);
    if (pick < 4 && m_inventory_count < kInventoryLimit - kHeadroom)
        return save_service();
    if (pick < 7 && m_services.size() >= 2 && m_relation_count < kRelationLimit - kHeadroom)
        return save_relation();
    return save_work_item();
}

Result<bool> Workload::prepare_host() {
    sql::Db& db = m_store.db();
    NORVA_TRY(m_inventory_count, db.query_int("SELECT count(*) FROM operational_inventory"));
    NORVA_TRY(m_relation_count, db.query_int("SELECT count(*) FROM operational_relations"));
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT id FROM operational_inventory "
                                        "WHERE kind = 0 AND hidden = 0 ORDER BY id DESC LIMIT ?1"));
        stmt.bind_all(static_cast<std::int64_t>(kKnownServices));
        for (;;) {
            NORVA_TRY(const bool row, stmt.step());
            if (!row)
                break;
            // Ids arrive newest first, so the front of the list holds the newest service of the
            // earlier children.
            m_services.push_back(stmt.int64(0));
        }
    }
    NORVA_TRY(const std::vector<ServerRecord> servers, list_servers(m_store, false));
    if (const auto found = std::ranges::find(servers, kHostName, &ServerRecord::name);
        found != servers.end()) {
        m_host_id = found->id;
        return false;
    }
    ServerInput input;
    input.name = std::string(kHostName);
    input.ip_address = "10.77.0.1";
    input.ports = "22";
    input.environment = "Production";
    input.status = "Active";
    input.purpose = "Crash test host";
    input.tags = {"crash"};
    NORVA_TRY(m_host_id, save_server(m_store, std::nullopt, input, std::nullopt));
    ++m_inventory_count; // its pending SSH service
    return true;
}

Result<SavedRecord> Workload::save_service() {
    Details details;
    // The counter starts again in every child; the random number makes it unlikely that services
    // of two children share a name.
    details.name =
        "crash-service-" + std::to_string(m_counter) + "-" + std::to_string(m_random() % 1000000);
    // Ports run from 1024 to 61023, within the valid range.
    details.ports = std::to_string(1024 + m_random() % 60000);
    details.protocol = "HTTPS";
    details.transport = "TCP";
    details.notes = "Crash test";
    const std::array<std::int64_t, 1> hosts = {m_host_id};
    NORVA_TRY(const std::int64_t id, save_inventory_record(m_store, 0, 0, details, hosts,
                                                           KeepCredentials{}, std::nullopt));
    ++m_inventory_count;
    // Keeps the list at 400 ids. The front goes first, so the ids loaded from earlier children
    // leave before this child's own.
    if (m_services.size() >= kKnownServices)
        m_services.erase(m_services.begin());
    m_services.push_back(id);
    return SavedRecord{RecordKind::InventoryEntry, 0, id};
}

Result<SavedRecord> Workload::save_relation() {
    // Draws two different services without retrying: the second draw has one place fewer and steps
    // over the first. With three services and `from` 1, a draw of 0 stays 0 and a draw of 1
    // becomes 2. It needs at least two services, which `save_one` checks; with one, the second
    // modulus would be zero.
    const std::size_t from = m_random() % m_services.size();
    std::size_t to = m_random() % (m_services.size() - 1);
    if (to >= from)
        ++to;
    const std::int64_t source = m_services[from];
    const std::int64_t target = m_services[to];
    const std::uint32_t kind = static_cast<std::uint32_t>(m_random() % 4);
    NORVA_CHECK(add_service_relation(m_store, source, target, static_cast<std::int32_t>(kind),
                                     "Crash test " + std::to_string(m_counter)));
    // The save gives no id; it is the one relation of these ends and kind.
    NORVA_TRY(const std::vector<ServiceRelation> relations,
              list_service_relations(m_store, source));
    const auto saved = std::ranges::find_if(relations, [&](const ServiceRelation& r) {
        return r.source_id == source && r.target_id == target && r.kind == kind;
    });
    // The store reported success but does not show the relation. The error ends the child by
    // itself, which the crash test counts as a failed round.
    if (saved == relations.end())
        return fail(invalid("Saved relation is not listed"));
    ++m_relation_count;
    return SavedRecord{RecordKind::Relation, 0, saved->id};
}

Result<SavedRecord> Workload::save_work_item() {
    WorkItemInput input;
    input.title = "Crash work " + std::to_string(m_counter);
    input.priority = "P" + std::to_string(1 + m_random() % 3);
    input.owner = "Crash test";
    input.kind = static_cast<WorkKind>(m_random() % 7);
    input.status = m_random() % 2 == 0 ? WorkStatus::Inbox : WorkStatus::Planned;
    // The qualifier is needed: inside the class the plain name finds this member function and
    // hides the free one.
    NORVA_TRY(const std::int64_t id, norva::save_work_item(m_store, std::nullopt, input));
    return SavedRecord{RecordKind::WorkItem, 0, id};
}

// Runs one query per record. A query that fails ends the count with an error, so a database that
// cannot be read is not mistaken for lost records. The crash test passes all records acknowledged
// so far, so a lost one is counted again after each later round.
Result<KindCounts> count_missing(Store& store, const std::vector<SavedRecord>& records) {
    KindCounts missing{};
    for (const SavedRecord& r : records) {
        NORVA_TRY(const std::int64_t n, store.db().query_int(kind_check(r.kind), r.id));
        if (n != 1)
            ++missing[static_cast<std::size_t>(r.kind)];
    }
    return missing;
}

KindCounts count_by_kind(const std::vector<SavedRecord>& records) {
    KindCounts counts{};
    for (const SavedRecord& r : records)
        ++counts[static_cast<std::size_t>(r.kind)];
    return counts;
}

} // namespace norva::crash
